/*
 * Stands in for message boxes. Every call appends to kinds, titles and texts together, so one
 * index names one message, and questions take their answers from the front.
 */
#include "support/recording_messages.h"

bool RecordingMessages::askYesNo(const std::string& title, const std::string& text) {
    record(MessageKind::Question, title, text);
    // Once the answers run out, each question gets No.
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void RecordingMessages::showMessage(const std::string& title, const std::string& text) {
    record(MessageKind::Message, title, text);
}

void RecordingMessages::showWarning(const std::string& title, const std::string& text) {
    record(MessageKind::Warning, title, text);
}

void RecordingMessages::record(MessageKind kind, const std::string& title,
                               const std::string& text) {
    kinds.push_back(kind);
    titles.push_back(title);
    texts.push_back(text);
}
