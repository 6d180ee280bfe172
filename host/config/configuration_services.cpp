/*
 * Provides the dialog's services through Qt's colour and file dialogs, the restore-defaults form
 * and the desktop's URL handling.
 */
#include "config/configuration_services.h"

#include "config/browse_for_folder.h"
#include "config/controls/colour_swatch.h"
#include "config/frm_restore_defaults.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace {

std::optional<std::int32_t> chooseColourWithQt(QWidget* owner, std::int32_t start) {
    const QColor colour = QColorDialog::getColor(swatchColour(start), owner);
    // Qt returns an invalid colour when the user cancels.
    if (!colour.isValid()) return std::nullopt;
    // Red goes in the lowest byte, which is the form swatchColour reads: red 255, green 128 and
    // blue 0 give 255 + 32768 = 33023.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

std::string chooseFileWithQt(QWidget* owner, const std::string& filter) {
    // A cancel returns an empty name, which gives an empty string.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), qtNameFilter(filter))
        .toStdString();
}

RestoreDefaultsChoice askWithForm(QWidget* owner, std::size_t pageIndex,
                                  const std::string& pageCaption) {
    frmRestoreDefaults form(pageIndex, pageCaption, owner);
    // exec blocks until the form closes; the form's choice is read only after that.
    form.exec();
    return form.choice();
}

} // namespace

ConfigurationServices qtConfigurationServices(Messages& messages, NewsBrowserMaker newsBrowser) {
    // Aggregate initialisation, so the order must match the order of the fields in
    // ConfigurationServices.
    return {messages,         browseForFolder, chooseColourWithQt,    askWithForm,
            chooseFileWithQt, openWithDesktop, std::move(newsBrowser)};
}

void openWithDesktop(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

QString qtNameFilter(const std::string& filter) {
    // With no "|" in the filter, find returns npos and the whole filter is used.
    return QString::fromStdString(filter.substr(0, filter.find('|'))).replace(';', ' ');
}
