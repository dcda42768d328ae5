/*
 * THistList holds at most MaxCount texts, newest first, and THistComboBox shows them as its
 * drop-down items, adding the edited text whenever focus leaves or CommitText is called. The list
 * is read from and written to numbered keys of one INI section. Loading and saving do nothing
 * unless both IniFileName and IniSection are set.
 */
#include "shared/ui/HistCoBo.h"

#include "shared/IniFile.h"

#include <QLineEdit>

#include <algorithm>

void THistList::AddItem(const std::string &Text)
{
    if (Text.empty()) return;
    const QString t = QString::fromStdString(Text);
    // Any entry equal apart from case is dropped before the new text goes to the front, so entries
    // stay unique; adding "Abc" to ["x", "abc"] gives ["Abc", "x"].
    Items.erase(std::remove_if(Items.begin(), Items.end(),
                               [&](const std::string &s) {
                                   return QString::fromStdString(s).compare(t, Qt::CaseInsensitive) == 0;
                               }),
                Items.end());
    Items.insert(Items.begin(), Text);
    // Trimming after the insert drops the oldest entries, so an eleventh text pushes out the last
    // one.
    if (Items.size() > size_t(MaxCount)) Items.resize(MaxCount);
}

bool THistList::SaveToIni(const std::string &FileName, const std::string &Section) const
{
    TIniFile ini(FileName);
    for (size_t i = 0; i < Items.size(); ++i) ini.WriteString(Section, std::to_string(i + 1), Items[i]);
    return ini.UpdateFile();
}

void THistList::LoadFromIni(const std::string &FileName, const std::string &Section)
{
    Items.clear();
    const TIniFile ini(FileName);
    for (int i = 1; i <= MaxCount; ++i) {
        const std::string v = ini.ReadString(Section, std::to_string(i));
        // The first empty value ends the load, so entries after a gap in the numbering are not
        // read.
        if (v.empty()) break;
        Items.push_back(v);
    }
}

THistComboBox::THistComboBox(QWidget *Parent) : QComboBox(Parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

THistComboBox::~THistComboBox()
{
    try {
        SaveHistory();
    } catch (...) {
        // Never let a destructor throw.
    }
}

void THistComboBox::ShowHistory()
{
    const QString text = currentText();
    // Signals stay blocked while the items are rebuilt, so no index or text change is reported;
    // clear() empties the edit text, which is why it is put back.
    blockSignals(true);
    clear();
    for (const std::string &s : FHistory.Items) addItem(QString::fromStdString(s));
    setEditText(text);
    blockSignals(false);
}

void THistComboBox::LoadHistory()
{
    if (IniFileName.empty() || IniSection.empty()) return;
    FHistory.LoadFromIni(IniFileName, IniSection);
    ShowHistory();
}

void THistComboBox::CommitText()
{
    FHistory.AddItem(currentText().toStdString());
    ShowHistory();
}

bool THistComboBox::SaveHistory()
{
    if (IniFileName.empty() || IniSection.empty()) return true;
    return FHistory.SaveToIni(IniFileName, IniSection);
}

void THistComboBox::focusOutEvent(QFocusEvent *E)
{
    // The text is taken into the history before the base class handles losing focus.
    CommitText();
    QComboBox::focusOutEvent(E);
}
