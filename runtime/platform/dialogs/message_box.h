#pragma once

enum class MessageBoxStyle {
    Plain,          // OK button, no icon
    ErrorTopmost,   // OK button, error icon, above every other window
    WarningOkCancel // OK and Cancel buttons, warning icon
};

enum class MessageBoxAnswer { Ok, Cancel };

// Shows a modal message box. Without a display the text goes to standard error and
// the answer is Ok.
MessageBoxAnswer showMessageBox(const char* caption, const char* text, MessageBoxStyle style);

// Tests replace the way boxes are shown; null restores the default.
using MessageBoxHook = MessageBoxAnswer (*)(const char* caption, const char* text,
                                            MessageBoxStyle style);
void setMessageBoxHook(MessageBoxHook hook);
