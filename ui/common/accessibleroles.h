#pragma once
// The roles a screen reader hears for the views Qt knows only as plain widgets: a notice is
// an alert, the frame diagram a list and each of its fields an item of it.
namespace zr::ui {

// Registers the roles once; the views that need them call it as they are made.
void ensureAccessibleRoles();

} // namespace zr::ui
