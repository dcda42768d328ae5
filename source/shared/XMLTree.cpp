/*
 * Turns XML text into a tree of tags and text nodes, and writes such a tree back out as indented
 * lines. A file is read whole and decoded, then split into lines. Each line after the first one
 * holding "<?xml" is trimmed and appended without a separator. ParseText strips line breaks and
 * hands the text to Reader. Reader repeatedly cuts off one leading text run or element, finds its
 * end tag by counting openings of the same name, and recurses into the content. For writing,
 * WriteElement and WriteChildren call each other; element and attribute names are compared through
 * XmlSameText.
 */
#include "shared/XMLTree.h"

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/XMLHelpers.h"

namespace {

// Step throws at this nesting depth instead of recursing, which bounds the stack; the Parse loop
// one level up catches the exception and goes on after the opening tag.
constexpr int MaxDepth = 200;

// Bounds the work of one parse: damaged files must not make it quadratic without end.
struct ParseBudget {
    // Counts the '<' that FindClosing may still visit across one whole parse. At zero it reports
    // no closing tag, so the element fails.
    size_t Left;
};

// True when s holds prefix and name at i, followed by end of text, a blank, '>' or '/'.
bool StartsWithName(std::string_view s, size_t i, std::string_view prefix, std::string_view name)
{
    if (s.size() - i < prefix.size() + name.size()) return false;
    if (s.substr(i, prefix.size()) != prefix) return false;
    if (!XmlSameText(s.substr(i + prefix.size(), name.size()), name)) return false;
    // Only the whole name counts: "<index1" does not match "<index10".
    const size_t after = i + prefix.size() + name.size();
    if (after == s.size()) return true;
    const char c = s[after];
    return c == ' ' || c == '>' || c == '/';
}

// Returns the offset of the "</name" that closes an element opened before s, or npos. Example with
// name "a" and s = "<a><a/></a></a>": "<a>" raises depth to 2, "<a/>" leaves it, the "</a" at 7
// gives 1, and the one at 11 gives 0, so the result is 11.
size_t FindClosing(std::string_view s, std::string_view name, ParseBudget *budget)
{
    int depth = 1;
    size_t i = 0;
    for (;;) {
        i = s.find('<', i);
        if (i == std::string_view::npos) return i;
        if (budget) {
            if (budget->Left == 0) return std::string_view::npos;
            --budget->Left;
        }
        if (StartsWithName(s, i, "<", name)) {
            // An empty element of the same name opens nothing.
            const size_t gt = s.find('>', i);
            // A '/' just before the next '>' marks "<name/>" or "<name ... />".
            if (gt == std::string_view::npos || s[gt - 1] != '/') ++depth;
        } else if (StartsWithName(s, i, "</", name)) {
            if (--depth == 0) return i;
        }
        ++i;
    }
}

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

class Reader {
public:
    // Budget is 8 visits per byte plus 100000, e.g. 108000 for 1000 bytes.
    explicit Reader(size_t textSize) : FBudget{textSize * 8 + 100000} {}

    // A step that throws has already advanced s past the bad opening tag, so the loop goes on with
    // what follows. The result reflects only the last step, and empty input gives false.
    bool Parse(std::string_view s, TXMLTag *parent, int depth)
    {
        bool result = false;
        while (!s.empty()) {
            try {
                if (!Step(s, parent, depth)) return false;
                result = true;
            } catch (const EXMLException &) {
                result = false;
            } catch (const std::exception &) {
                result = false;
            }
        }
        return result;
    }

private:
    // One step; false ends the whole parse (a "<" without ">").
    bool Step(std::string_view &s, TXMLTag *parent, int depth)
    {
        // Text with no '<' left becomes one text node, unescaped but not trimmed.
        const size_t lt = s.find('<');
        if (lt == std::string_view::npos) {
            parent->Items.AddText(XmlUnescape(s));
            s = {};
            return true;
        }
        // Text before a tag is trimmed and added only when non-blank, so blanks between elements
        // make no nodes.
        const std::string_view before = Trim(s.substr(0, lt));
        if (!before.empty()) parent->Items.AddText(XmlUnescape(before));
        s.remove_prefix(lt);
        const size_t gt = s.find('>');
        if (gt == std::string_view::npos) {
            s = {};
            return false;
        }
        std::string_view tag = Trim(s.substr(1, gt - 1));
        s = Trim(s.substr(gt + 1));

        bool empty = false;
        if (!tag.empty() && tag.back() == '/') {
            // "<name\t/>" names "name", as the writer's "<name />" does.
            tag = Trim(tag.substr(0, tag.size() - 1));
            empty = true;
        }
        // "<!...>" and "<?...?>" become childless tags named by their first word after the mark.
        if (!tag.empty() && tag.front() == '!') {
            tag.remove_prefix(1);
            empty = true;
        } else if (!tag.empty() && tag.front() == '?') {
            tag.remove_prefix(1);
            if (!tag.empty() && tag.back() == '?') tag.remove_suffix(1);
            empty = true;
        }
        // Name and attributes are split at the first space only.
        std::string_view name = tag, attrs;
        const size_t blank = tag.find(' ');
        if (blank != std::string_view::npos) {
            name = Trim(tag.substr(0, blank));
            attrs = Trim(tag.substr(blank));
        }
        if (name.empty()) throw EXMLException("Leerer Tag");

        if (empty) {
            TXMLTag *t = TXMLTag::Create(parent, name);
            t->Attributes.SetText(attrs);
            return true;
        }
        if (depth >= MaxDepth) throw EXMLException("Zu tief verschachtelt");
        // The search starts after the opening tag, so close is relative to s. content runs up to
        // "</name", and s resumes after that end tag's '>'.
        const size_t close = FindClosing(s, name, &FBudget);
        if (close == std::string_view::npos)
            throw EXMLException("Abschließender Tag fehlt! " + std::string(s.substr(0, 200)));
        const std::string_view content = s.substr(0, close);
        const size_t end = s.find('>', close);
        s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
        TXMLTag *t = TXMLTag::Create(parent, name);
        t->Attributes.SetText(attrs);
        // The result is ignored: whatever the content yields stays under t, and the parse goes on
        // with the siblings.
        Parse(content, t, depth + 1);
        return true;
    }

    ParseBudget FBudget;
};

} // namespace

// Runs without a budget, unlike the parse.
size_t FindClosingTag(std::string_view s, std::string_view name)
{
    return FindClosing(s, name, nullptr);
}

// ---- attributes

int TXMLAttributes::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < FPairs.size(); ++i)
        if (XmlSameText(FPairs[i].first, name)) return static_cast<int>(i);
    return -1;
}

// If the name is already present, an empty value removes that pair and any other value replaces
// it. A new name is appended even with an empty value.
void TXMLAttributes::Add(std::string_view name, std::string_view value)
{
    const int i = IndexOf(name);
    if (i < 0) {
        FPairs.emplace_back(std::string(name), std::string(value));
    } else if (value.empty()) {
        FPairs.erase(FPairs.begin() + i);
    } else {
        FPairs[i].second = std::string(value);
    }
}

std::string TXMLAttributes::GetValue(std::string_view name) const
{
    const int i = IndexOf(name);
    return i < 0 ? std::string() : FPairs[i].second;
}

// Each blank-separated word is one pair. A word without '=' gives an empty value, and one leading
// and one trailing quote are stripped before unescaping. Example: a="1" b=2 gives a=1 and b=2.
void TXMLAttributes::SetText(std::string_view text)
{
    Clear();
    text = Trim(text);
    while (!text.empty()) {
        std::string_view pair = text, rest;
        const size_t blank = text.find(' ');
        if (blank != std::string_view::npos) {
            pair = Trim(text.substr(0, blank));
            rest = Trim(text.substr(blank + 1));
        }
        std::string_view name = pair, value;
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            name = Trim(pair.substr(0, eq));
            value = Trim(pair.substr(eq + 1));
        }
        if (!value.empty() && value.front() == '"') value.remove_prefix(1);
        if (!value.empty() && value.back() == '"') value.remove_suffix(1);
        Add(name, XmlUnescape(value));
        text = rest;
    }
}

std::string TXMLAttributes::GetText() const
{
    std::string s;
    // Each pair ends with a blank; WriteElement trims the trailing one.
    for (const auto &[n, v] : FPairs) s += n + "=\"" + XmlEscape(v) + "\" ";
    return s;
}

// ---- items

int TXMLItems::Add(std::unique_ptr<TXMLBase> node)
{
    // A null node adds nothing and gives -1. Otherwise the list takes ownership, sets the node's
    // parent and returns its index.
    if (!node) return -1;
    node->FParent = FOwner;
    FNodes.push_back(std::move(node));
    return static_cast<int>(FNodes.size()) - 1;
}

TXMLText *TXMLItems::AddText(std::string_view text)
{
    auto t = std::make_unique<TXMLText>(std::string(text));
    TXMLText *raw = t.get();
    Add(std::move(t));
    return raw;
}

TXMLBase *TXMLItems::Items(int i) const
{
    return i >= 0 && i < Count() ? FNodes[i].get() : nullptr;
}

std::unique_ptr<TXMLBase> TXMLItems::Delete(int i)
{
    // Ownership passes back to the caller with the parent cleared; an index out of range gives
    // null.
    if (i < 0 || i >= Count()) return nullptr;
    std::unique_ptr<TXMLBase> n = std::move(FNodes[i]);
    FNodes.erase(FNodes.begin() + i);
    n->FParent = nullptr;
    return n;
}

int TXMLItems::IndexOf(const TXMLBase *node) const
{
    for (size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i].get() == node) return static_cast<int>(i);
    return -1;
}

int TXMLItems::TagCount() const
{
    int n = 0;
    for (const auto &p : FNodes) n += p->IsTag() ? 1 : 0;
    return n;
}

TXMLTag *TXMLItems::Tags(int n) const
{
    // n counts tag nodes only. For children text, tag, text, tag, Tags(1) is the fourth node.
    if (n < 0) return nullptr;
    for (const auto &p : FNodes)
        if (p->IsTag() && n-- == 0) return static_cast<TXMLTag *>(p.get());
    return nullptr;
}

TXMLTag *TXMLItems::FindTag(std::string_view name) const
{
    for (const auto &p : FNodes)
        if (p->IsTag() && XmlSameText(static_cast<TXMLTag *>(p.get())->Name, name))
            return static_cast<TXMLTag *>(p.get());
    return nullptr;
}

// ---- tag

TXMLTag *TXMLTag::Create(TXMLTag *parent, std::string_view name)
{
    // Without a parent no tag is made; the new tag is owned by the parent's list.
    if (!parent) return nullptr;
    auto t = std::make_unique<TXMLTag>(std::string(name));
    TXMLTag *raw = t.get();
    parent->Items.Add(std::move(t));
    return raw;
}

TXMLTag *TXMLTag::Create(TXMLTag *parent, std::string_view name, std::string_view text)
{
    TXMLTag *t = Create(parent, name);
    if (t) t->Items.AddText(text);
    return t;
}

std::string TXMLTag::Text() const
{
    std::string s;
    // Only direct text children are joined; text inside nested tags is skipped.
    for (int i = 0; i < Items.Count(); ++i) {
        const TXMLBase *n = Items.Items(i);
        if (!n->IsTag()) s += static_cast<const TXMLText *>(n)->Text;
    }
    return s;
}

// ---- parser

bool TXMLParser::LoadFromFile(const std::string &fileName, TXMLTag *root)
{
    std::string bytes;
    // A failed read, with a 16 MiB cap passed in, throws.
    if (!ReadFileBytes(fileName, bytes, size_t(16) << 20))
        throw EXMLException("\"" + fileName + "\" kann nicht gelesen werden!");
    const std::vector<std::string> lines = SplitLines(DecodeFileText(bytes));
    size_t i = 0;
    while (i < lines.size() && lines[i].find("<?xml") == std::string::npos) ++i;
    // Also covers no "<?xml" line at all, where i equals the count; a file with nothing after that
    // line throws.
    if (i + 1 >= lines.size())
        throw EXMLException("\"" + fileName + "\" ist keine gültige XML-Datei!");
    std::string text;
    for (++i; i < lines.size(); ++i) text += Trim(lines[i]);
    return ParseText(std::move(text), root);
}

bool TXMLParser::ParseText(std::string text, TXMLTag *parent)
{
    if (!parent) return false;
    // Line breaks inside the text are dropped before parsing.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    Reader r(text.size());
    return r.Parse(text, parent, 0);
}

namespace {

void WriteChildren(const TXMLTag *node, std::vector<std::string> &lines, int indent);

void WriteElement(const TXMLTag *c, std::vector<std::string> &lines, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    // Trimming removes the blank after the name and the one ending the attribute text, so a plain
    // tag starts as "<name".
    const std::string start = "<" + std::string(Trim(c->Name + " " + c->Attributes.GetText()));
    if (c->Items.Count() == 0) {
        lines.push_back(pad + start + " />");
        return;
    }
    const std::string startTag = start + ">";
    const std::string endTag = "</" + c->Name + ">";
    if (c->Items.TagCount() == 0) {
        const std::string oneLine = startTag + XmlEscape(c->Text()) + endTag;
        // A text-only element stays on one line up to 80 UTF-8 characters, e.g.
        // "<Value>12</Value>" (17). Longer ones split into start tag, indented text and end tag.
        if (Utf8Length(oneLine) <= 80) {
            lines.push_back(pad + oneLine);
            return;
        }
    }
    lines.push_back(pad + startTag);
    WriteChildren(c, lines, indent + 2);
    lines.push_back(pad + endTag);
}

void WriteChildren(const TXMLTag *node, std::vector<std::string> &lines, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    for (int i = 0; i < node->Items.Count(); ++i) {
        const TXMLBase *n = node->Items.Items(i);
        if (n->IsTag())
            WriteElement(static_cast<const TXMLTag *>(n), lines, indent);
        else
            lines.push_back(pad + XmlEscape(static_cast<const TXMLText *>(n)->Text));
    }
}

} // namespace

void TXMLParser::WriteNode(TXMLBase *node, std::vector<std::string> &lines, bool includeSelf, int indent)
{
    if (!node) return;
    // A text node is written as one escaped line, whatever includeSelf says.
    if (!node->IsTag()) {
        lines.push_back(std::string(static_cast<size_t>(indent), ' ') +
                        XmlEscape(static_cast<TXMLText *>(node)->Text));
        return;
    }
    const auto *tag = static_cast<const TXMLTag *>(node);
    if (includeSelf)
        WriteElement(tag, lines, indent);
    else
        WriteChildren(tag, lines, indent);
}

std::vector<std::string> TXMLParser::SaveToLines(TXMLBase *root, bool standalone, bool includeRoot)
{
    std::vector<std::string> lines;
    lines.push_back(standalone ? "<?xml version=\"1.0\" standalone=\"yes\"?>" : "<?xml version=\"1.0\"?>");
    // includeRoot counts only for a tag root; otherwise only the root's children are written after
    // the header.
    if (root) WriteNode(root, lines, root->IsTag() && includeRoot, 0);
    return lines;
}

bool TXMLParser::SaveToFile(TXMLBase *root, const std::string &fileName, bool standalone, bool includeRoot)
{
    // Returns what SaveTextLines reports for writing the lines.
    return SaveTextLines(fileName, SaveToLines(root, standalone, includeRoot));
}
