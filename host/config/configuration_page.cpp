#include "config/configuration_page.h"

ConfigurationPage::ConfigurationPage(PageContext& context)
    : context_(context), binding_(context.values) {}
