#pragma once
// "Datei wird geöffnet...": shown while a project file is read.
#include <QDialog>
#include <memory>

namespace Ui { class TFileOpenProgressForm; }

class TFileOpenProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFileOpenProgressForm(QWidget *Parent = nullptr);
    ~TFileOpenProgressForm() override;
    // The name shortened inside its path to the label's width.
    void SetFilename(const QString &Name);
    QString ShownName() const;
    // Visible in the middle of the owner; pending events are processed.
    void ShowOver(QWidget *Main);

private:
    std::unique_ptr<Ui::TFileOpenProgressForm> FUi;
};
