#pragma once
// The roles and names a screen reader hears for the views Qt knows only as plain widgets: a
// notice is an alert, the frame diagram a list and each of its fields an item of it. A form's
// select is a combo box named by its caption on every platform: Qt's own names a select by
// its current value on Linux, where a reader would hear "1M combo box" for each of several.
namespace zr::ui {

// Registers the roles once; the views that need them call it as they are made.
void ensureAccessibleRoles();

} // namespace zr::ui
