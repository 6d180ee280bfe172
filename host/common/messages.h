#pragma once

#include <string>

// The host's message boxes, a service so that the logic behind them runs without a user.
class Messages {
public:
    virtual ~Messages() = default;

    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    // A message with only an OK button.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    // The same with the warning sign: a request that cannot be carried out as it stands.
    virtual void showWarning(const std::string& title, const std::string& text) = 0;
};
