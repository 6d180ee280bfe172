#pragma once

#include <QDialog>

// The configuration dialog. Its pages come with the settings they edit; until then it opens
// empty and ends the program when closed.
class configuration : public QDialog {
    Q_OBJECT

  public:
    explicit configuration(QWidget* parent = nullptr);
};
