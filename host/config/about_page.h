#pragma once

#include "config/configuration_page.h"

// The program's picture and version, and who helped to make it.
class AboutPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit AboutPage(PageContext& context);
};
