#pragma once

#include "config/configuration_page.h"

// The camera's four motions, each switched on in its frame's caption, and the fog switch.
class CameraPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit CameraPage(PageContext& context);
};
