#pragma once

#include "config/configuration_page.h"

class QTableWidget;

// The keys that the running screensaver answers to, and the maker's pages on the web.
class HelpPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit HelpPage(PageContext& context);

private:
    void FillKeysHelp();

    QTableWidget* flexKeys;
};
