#pragma once
// Scroll box with one check box per line of a string list; a line beginning with "*" is checked.
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;

class TCheckScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TCheckScrollBox(QWidget *Parent = nullptr);

    const QStringList &Items() const { return FItems; }
    void SetItems(const QStringList &Items);
    bool Check(int Index);
    bool Uncheck(int Index);
    int BoxWidth() const { return FBoxWidth; }
    void SetBoxWidth(int W);
    QRgb Color() const { return FColor; }
    void SetColor(QRgb C);
    int BoxCount() const { return static_cast<int>(FBoxes.size()); }
    QCheckBox *Box(int Index) const; // 1-based
    // Valid only while OnChange runs, else 0.
    int ChangedIndex() const { return FChangedIndex; }
    bool ChangedState() const { return FChangedState; }
    std::function<void(QObject *Sender)> OnChange;

private:
    void Rebuild();
    void Clicked(int Index, bool Checked);
    bool SetState(int Index, bool Checked);
    QWidget *FInner;
    QStringList FItems;
    std::vector<QCheckBox *> FBoxes;
    int FBoxWidth = 128;
    QRgb FColor = 0xFFFFFFFF;
    bool FUpdating = false;
    int FChangedIndex = 0;
    bool FChangedState = false;
};
