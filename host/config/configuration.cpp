#include "config/configuration.h"

#include "saver/host_texts.h"

configuration::configuration(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(texts::kConfigurationTitle));
}
