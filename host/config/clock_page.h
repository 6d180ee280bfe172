#pragma once

#include "config/configuration_page.h"

class QLineEdit;

// The clock: whether and how it shows, its faces, sizes and hand colours, and the time
// server that the renderer may set the computer's time from.
class ClockPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit ClockPage(PageContext& context);

private:
    void txtClock_SyncServer_Change();

    QLineEdit* txtClock_SyncServer;
};
