#pragma once

#include "common/messages.h"

// The host's message boxes as Qt shows them.
class QtMessages : public Messages {
public:
    bool askYesNo(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void showWarning(const std::string& title, const std::string& text) override;
};
