#pragma once
// Combo box with a history of its texts, newest first, kept in an INI file.
#include <QComboBox>

#include <string>
#include <vector>

class THistList {
public:
    static constexpr int MaxCount = 10;
    std::vector<std::string> Items;
    // Ignores an empty text; an equal entry (compared without case) moves to the top.
    void AddItem(const std::string &Text);
    // Writes entry i as key "i" (from 1); false when the file could not be written.
    bool SaveToIni(const std::string &FileName, const std::string &Section) const;
    // Keys "1", "2", ... up to MaxCount, stopping at the first empty or missing one.
    void LoadFromIni(const std::string &FileName, const std::string &Section);
};

class THistComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit THistComboBox(QWidget *Parent = nullptr);
    // Saves the history; a failed save is swallowed here (call SaveHistory to learn of it).
    ~THistComboBox() override;

    std::string IniFileName, IniSection;
    const THistList &History() const { return FHistory; }
    void LoadHistory();
    // Takes the current text into the history (as leaving the control does).
    void CommitText();
    // False when the INI file could not be written; true when there is nothing to write.
    bool SaveHistory();

protected:
    void focusOutEvent(QFocusEvent *E) override;

private:
    void ShowHistory();
    THistList FHistory;
};
