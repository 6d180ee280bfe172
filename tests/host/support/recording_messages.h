#pragma once

#include "common/messages.h"

#include <string>
#include <vector>

enum class MessageKind { Question, Message, Warning };

// Message boxes that only record what they were asked to show, in order. Questions are
// answered with the answers given, in turn, and then with No.
class RecordingMessages : public Messages {
public:
    bool askYesNo(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void showWarning(const std::string& title, const std::string& text) override;

    std::vector<MessageKind> kinds;
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<bool> answers;

private:
    void record(MessageKind kind, const std::string& title, const std::string& text);
};
