#include "saver/qt_messages.h"

#include <QMessageBox>

namespace {

// The texts break their lines with CR LF; a label shows a lone CR as a character of its own.
QString shownText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

bool QtMessages::askYesNo(const std::string& title, const std::string& text) {
    return QMessageBox::question(nullptr, shownText(title), shownText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtMessages::showMessage(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, shownText(title), shownText(text), QMessageBox::Ok);
    box.exec();
}

void QtMessages::showWarning(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, shownText(title), shownText(text), QMessageBox::Ok);
    box.exec();
}
