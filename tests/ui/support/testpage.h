#pragma once
// The page as the program puts it together: the model and the flows it works with, on the
// test's command channel, and the page over them. The model and the flows outlive the page,
// as in the program.
#include "config/editormodel.h"
#include "flows/pageflows.h"
#include "ui/page/homepage.h"

#include <QString>
#include <gtest/gtest.h>

namespace zr::test {

struct TestPage {
    // An empty `serviceBaseUrl` is the generation service the program was built for.
    explicit TestPage(host::CommandChannel& channel, const QString& serviceBaseUrl = {})
        : flows(channel, model, serviceBaseUrl), page(model, flows)
    {
    }

    // Shows the page at the window's start size, waits until it is on the screen (and holds
    // the keyboard focus, when `active`) and starts it, as the program does.
    ::testing::AssertionResult showAndStart(bool active = false);

    config::EditorModel model;
    flows::PageFlows flows;
    ui::HomePage page;
};

// Waits until the multi-pipe editor shows the model's state and holds no load scheduled: what
// the start or a row click loads into it 200 ms later has landed. Builds the "Address" tab
// if it is not built yet.
::testing::AssertionResult waitForAddressEditor(ui::HomePage& page);

} // namespace zr::test
