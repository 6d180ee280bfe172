#pragma once

#include "config/configuration_page.h"

// The tunnel's cross-sections and lengths, its ripple and its oscillation.
class TunnelPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit TunnelPage(PageContext& context);

    // At least one number of sides must stay allowed.
    void addValidationInput(ValidationInput& input) const override;
};
