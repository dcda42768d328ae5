/*
 * Tests the XML helpers and the TXMLTag/TXMLParser tree: entity and text helpers, the writer's
 * layout, how ParseText reads odd or damaged input, attribute lists, child ownership, and the file
 * reader and writer with their declaration rules. Most parse cases go through Reparse, which turns
 * a whole tree into one string so a single assertion compares it.
 */
#include "shared/XMLHelpers.h"
#include "shared/XMLTree.h"

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the root's children at the outermost level. The expected strings in ParseRules show no
// line for root itself.
std::vector<std::string> Write(TXMLTag &root)
{
    TXMLParser p;
    std::vector<std::string> lines;
    p.WriteNode(&root, lines, false, 0);
    return lines;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string s;
    // Every line is followed by "|", so an empty tree gives "" and a single line gives "line|".
    for (const auto &l : lines) s += l + "|";
    return s;
}

// Parses the text into a fresh root and writes the root's children back, lines joined by "|".
std::string Reparse(const std::string &text, bool *result = nullptr)
{
    TXMLTag root;
    TXMLParser p;
    const bool r = p.ParseText(text, &root);
    if (result) *result = r;
    return Joined(Write(root));
}

std::string TempPath(const std::string &name)
{
    // gtest's TempDir ends with a path separator, so the name is appended directly.
    return std::string(::testing::TempDir()) + "xmltree_" + name;
}

} // namespace

TEST(XmlHelpers, SplitReplaceSame)
{
    // Names compare without case only for ASCII letters; umlauts must match exactly.
    EXPECT_TRUE(XmlSameText("Index1", "INDEX1"));
    EXPECT_FALSE(XmlSameText("ü", "Ü"));   // ASCII letters only
    // With the first flag set, XmlSplitAt returns the part before the first separator; without it,
    // the rest. When the separator is missing, the second flag chooses "" over the whole text.
    EXPECT_EQ(XmlSplitAt("a=b=c", "=", true, false), "a");
    EXPECT_EQ(XmlSplitAt("a=b=c", "=", false, false), "b=c");
    EXPECT_EQ(XmlSplitAt("abc", "=", false, true), "");
    EXPECT_EQ(XmlSplitAt("abc", "=", false, false), "abc");
    // The first flag makes the match ignore case and the second replaces every match. With both
    // off, only the first exact "x" changes.
    EXPECT_EQ(XmlReplaceText("aXbxc", "x", "-", true, true), "a-b-c");
    EXPECT_EQ(XmlReplaceText("aXbxc", "x", "-", false, true), "aXb-c");
    EXPECT_EQ(XmlReplaceText("axbxc", "x", "-", false, false), "a-bxc");
}

TEST(XmlHelpers, EntityCoding)
{
    // The apostrophe stays raw when escaping, yet &apos; is still decoded.
    EXPECT_EQ(XmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    EXPECT_EQ(XmlUnescape("&lt;&gt;&amp;&quot;&apos;"), "<>&\"'");
    // Not an entity: left as it stands (files of old installations hold raw "&").
    EXPECT_EQ(XmlUnescape("A&B &amp c&#65;"), "A&B &amp c&#65;");
    // Decoding runs only once, so an escaped entity comes out as entity text.
    EXPECT_EQ(XmlUnescape("&amp;lt;"), "&lt;");
}

TEST(XmlTree, WriterLayout)
{
    TXMLTag root("data");
    TXMLTag *a = TXMLTag::Create(&root, "a");
    a->SetAttribute("x", "1");
    a->SetAttribute("y", "C:\\Pfad\\Datei.skn");
    // b is written as "<b />" with none of a's attributes. An empty text, written as
    // <empty></empty>, stays distinct from an element that has no text.
    TXMLTag::Create(&root, "b");                // no attributes after a sibling with some
    TXMLTag::Create(&root, "empty", "");        // empty but present text
    TXMLTag *n = TXMLTag::Create(&root, "nest");
    TXMLTag::Create(n, "Value", "12");
    // Mixed content puts each text and each child on its own indented line.
    TXMLTag *m = TXMLTag::Create(n, "mixed", "t1");
    TXMLTag::Create(m, "c");
    m->Items.AddText("t2");

    TXMLParser p;
    const auto lines = p.SaveToLines(&root, true, true);
    const std::vector<std::string> expected = {
        "<?xml version=\"1.0\" standalone=\"yes\"?>",
        "<data>",
        "  <a x=\"1\" y=\"C:\\Pfad\\Datei.skn\" />",
        "  <b />",
        "  <empty></empty>",
        "  <nest>",
        "    <Value>12</Value>",
        "    <mixed>",
        "      t1",
        "      <c />",
        "      t2",
        "    </mixed>",
        "  </nest>",
        "</data>",
    };
    EXPECT_EQ(lines, expected);
    // With both flags off, the declaration has no standalone part, and the line after it is a
    // child of root with no indent.
    EXPECT_EQ(p.SaveToLines(&root, false, false)[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(p.SaveToLines(&root, false, false)[1], "<a x=\"1\" y=\"C:\\Pfad\\Datei.skn\" />");
}

TEST(XmlTree, OneLineRuleAt80Characters)
{
    // 80 is the last length kept on one line. The indent is not counted: the written line itself
    // is 2 + 3 + 73 + 4 = 82 characters.
    for (int len : {80, 81}) {
        // "<t>" + text + "</t>" is 7 characters plus the text.
        const std::string text(static_cast<size_t>(len - 7), 'x');
        TXMLTag root;
        TXMLTag *c = TXMLTag::Create(&root, "outer");
        TXMLTag::Create(c, "t", text);
        const auto lines = Write(root);
        if (len == 80) {
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[1], "  <t>" + text + "</t>");
        } else {
            // At 81 the element splits into its opening tag, its text indented one level further
            // and its closing tag; with outer's two lines that makes five.
            ASSERT_EQ(lines.size(), 5u);
            EXPECT_EQ(lines[1], "  <t>");
            EXPECT_EQ(lines[2], "    " + text);
            EXPECT_EQ(lines[3], "  </t>");
        }
        // Read back through the file reader's rules: lines trimmed and joined.
        std::string joined;
        // TrimBlanks drops the indentation, so the text reads back without the blanks the writer
        // added.
        for (const auto &l : lines) joined += std::string(TrimBlanks(l));
        TXMLTag back;
        TXMLParser p;
        EXPECT_TRUE(p.ParseText(joined, &back));
        ASSERT_NE(back.Items.FindTag("outer"), nullptr);
        ASSERT_NE(back.Items.FindTag("outer")->Items.FindTag("t"), nullptr);
        EXPECT_EQ(back.Items.FindTag("outer")->Items.FindTag("t")->Text(), text);
    }
}

struct ParseCase {
    const char *name;
    const char *text;
    const char *written;   // the root's children written back, lines joined by "|"
    bool result;
};

// Control characters before "/>" belong to the blanks, as in the writer's "<b />": the name,
// saved and read again, stays the same.
TEST(XmlTree, ControlCharacterBeforeEmptyElementEnd)
{
    TXMLParser p;
    TXMLTag root;
    // The two control characters sit between the name and "/>". They must end the name rather than
    // become part of it.
    ASSERT_TRUE(p.ParseText("<a><b\x0b\x01/></a>", &root));
    ASSERT_NE(root.Items.FindTag("a"), nullptr);
    const TXMLTag *b = root.Items.FindTag("a")->Items.Tags(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name, "b");
}

TEST(XmlTree, ParseRules)
{
    // Each case gives the input, the expected written children and the result of ParseText. A
    // quoted value stops at its first blank, and the rest becomes a stray attribute. Comments and
    // processing instructions become empty elements named after their inside. Closing tags match
    // names without case, but only the whole name. An unclosed start tag disappears and its
    // content stays at the same level, with false only when that tag comes last. A "<" with no ">"
    // ends the parse with false.
    const ParseCase cases[] = {
        {"empty text element has no children", "<a></a>", "<a />|", true},
        {"attributes parsed", "<a x=\"1\" y=\"2\"/>", "<a x=\"1\" y=\"2\" />|", true},
        {"value with blank is cut", "<a p=\"C:\\Eigene Dateien\" />",
         "<a p=\"C:\\Eigene\" Dateien\"=\"\" />|", true},
        {"leading blanks of a text are lost", "<a>  hallo welt  </a>", "<a>hallo welt  </a>|", true},
        {"text before an element", "vorher <a>x</a>", "vorher|<a>x</a>|", true},
        {"comments become empty elements", "<!-- Kommentar --><a>x</a>", "<-- Kommentar=\"\" --=\"\" />|<a>x</a>|",
         true},
        {"processing instruction", "<?foo bar?><a>x</a>", "<foo bar=\"\" />|<a>x</a>|", true},
        {"names match without case", "<a>x</A>", "<a>x</a>|", true},
        {"prefix child is harmless", "<ab><a /></ab>", "<ab>|  <a />|</ab>|", true},
        // Mended: a closing tag matches only the whole name.
        {"empty child whose name starts with the parent's", "<a><ab /></a>", "<a>|  <ab />|</a>|", true},
        {"index1 is not closed by index10", "<s><index1>x</index10></s>",
         "<s>x</s>|", true},
        {"index1 beside index10",
         "<s><index10 Value=\"2\" /><index1 Value=\"1\" /></s>",
         "<s>|  <index10 Value=\"2\" />|  <index1 Value=\"1\" />|</s>|", true},
        {"nested element of the same name", "<a><a>x</a></a>", "<a>|  <a>x</a>|</a>|", true},
        {"empty element of the same name inside", "<a><a/>y</a>", "<a>|  <a />|  y|</a>|", true},
        // A start tag without closing tag: its content goes on at the same level.
        {"missing closing tag", "<a><b>x</b>", "<b>x</b>|", true},
        {"missing closing tag last", "<b>x</b><a>", "<b>x</b>|", false},
        // Mended: "<" without ">" ends the parse instead of looping.
        {"lone <", "abc <def", "abc|", false},
        {"lone < after element", "<a>x</a><b", "<a>x</a>|", false},
        {"entities decoded", "<a v=\"&lt;1&gt;&quot;\">A &amp; B &lt;C&gt;</a>",
         "<a v=\"&lt;1&gt;&quot;\">A &amp; B &lt;C&gt;</a>|", true},
        {"raw ampersand kept", "<a>A&B</a>", "<a>A&amp;B</a>|", true},
        {"empty name skipped", "<>x", "x|", true},
    };
    for (const auto &c : cases) {
        bool result = false;
        EXPECT_EQ(Reparse(c.text, &result), c.written) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(XmlTree, Attributes)
{
    TXMLAttributes a;
    a.Add("Value", "1");
    a.Add("b", "");                 // a new name keeps an empty value
    // GetText writes each attribute as its name, its quoted value and a blank, the last one
    // included.
    EXPECT_EQ(a.GetText(), "Value=\"1\" b=\"\" ");
    a.SetValue("VALUE", "2");       // names without case, order of first setting kept
    EXPECT_EQ(a.GetText(), "Value=\"2\" b=\"\" ");
    a.SetValue("value", "");        // an existing name set to "" is removed
    EXPECT_FALSE(a.Exists("Value"));
    EXPECT_EQ(a.GetText(), "b=\"\" ");
    // Values are stored raw and escaped only when GetText writes them.
    a.SetValue("q", "say \"hi\"<&>");
    EXPECT_EQ(a.GetValue("Q"), "say \"hi\"<&>");
    EXPECT_EQ(a.GetText(), "b=\"\" q=\"say &quot;hi&quot;&lt;&amp;&gt;\" ");

    // SetText reads values with or without quotes, keeps a raw < and & inside a quoted value, and
    // keeps a bare name as an attribute with an empty value.
    a.SetText("x=1 y=\"/home/user/<a>&b.skn\" z");
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a.GetValue("x"), "1");
    EXPECT_EQ(a.GetValue("y"), "/home/user/<a>&b.skn");
    EXPECT_TRUE(a.Exists("z"));
    EXPECT_EQ(a.GetValue("z"), "");
}

TEST(XmlTree, ItemsOwnershipAndLookup)
{
    TXMLTag root;
    // Texts count in Count but not in TagCount. Tags indexes elements only and gives nullptr
    // outside 0..TagCount-1.
    root.Items.AddText("t");
    TXMLTag *a = root.AddTag("a");
    TXMLTag *b = root.AddTag("B");
    EXPECT_EQ(root.Items.Count(), 3);
    EXPECT_EQ(root.Items.TagCount(), 2);
    EXPECT_EQ(root.Items.Tags(0), a);
    EXPECT_EQ(root.Items.Tags(1), b);
    EXPECT_EQ(root.Items.Tags(2), nullptr);
    EXPECT_EQ(root.Items.Tags(-1), nullptr);
    EXPECT_EQ(root.Items.FindTag("b"), b);
    EXPECT_EQ(root.Items.FindTag("t"), nullptr);   // texts are no elements
    EXPECT_EQ(a->Parent(), &root);
    // Delete(1) removes a, the second item after the text, and hands its ownership to the caller;
    // the detached tag has no parent.
    std::unique_ptr<TXMLBase> detached = root.Items.Delete(1);
    EXPECT_EQ(detached.get(), a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(root.Items.Count(), 2);
    EXPECT_EQ(root.Items.Delete(5), nullptr);
    TXMLTag *c = TXMLTag::Create(&root, "c", "x");
    c->Items.AddText("y");
    // Text joins the tag's own text with any texts added later among its items.
    EXPECT_EQ(c->Text(), "xy");
}

TEST(XmlTree, FileReadAndWrite)
{
    const std::string path = TempPath("rw.xml");
    TXMLTag root("data");
    TXMLTag *f = TXMLTag::Create(&root, "Fenster");
    TXMLTag *b = TXMLTag::Create(f, "Begrüßung");
    b->SetAttribute("Value", "1");
    TXMLTag::Create(&root, "file", "/home/anna/Getriebe <neu> & alt.skn");
    TXMLParser p;
    ASSERT_TRUE(p.SaveToFile(&root, path, true, true));

    std::string bytes;
    // Besides the encoding, the bytes show <, > and & escaped in the text and the non-ASCII
    // element name written as single bytes.
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // Windows-1252 with CR LF.
    EXPECT_EQ(bytes,
              "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<data>\r\n  <Fenster>\r\n"
              "    <Begr\xFC\xDFung Value=\"1\" />\r\n  </Fenster>\r\n"
              "  <file>/home/anna/Getriebe &lt;neu&gt; &amp; alt.skn</file>\r\n</data>\r\n");

    TXMLTag back;
    EXPECT_TRUE(p.LoadFromFile(path, &back));
    const TXMLTag *data = back.Items.FindTag("data");
    ASSERT_NE(data, nullptr);
    // Lookups by element and attribute name ignore case, so the saved names are found under other
    // spellings.
    EXPECT_EQ(data->Items.FindTag("fenster")->Items.FindTag("Begrüßung")->GetAttribute("value"), "1");
    EXPECT_EQ(data->Items.FindTag("file")->Text(), "/home/anna/Getriebe <neu> & alt.skn");
}

TEST(XmlTree, FileDeclarationRules)
{
    TXMLParser p;
    // The declaration must begin with lower-case "<?xml" and stand on a line of its own. Any lines
    // before it are skipped, and LF line ends work like CR LF.
    struct Case {
        const char *name;
        std::string bytes;
        bool valid;
        const char *firstTag;
    } cases[] = {
        {"lines before the declaration ignored",
         "\xEF\xBB\xBF<!-- alt -->\r\nMuell\r\n<?xml version=\"1.0\"?>\r\n<data>\r\n<a />\r\n</data>\r\n", true,
         "data"},
        {"LF only", "<?xml version=\"1.0\"?>\n<data>\n</data>\n", true, "data"},
        {"single line", "<?xml version=\"1.0\"?><data><a /></data>\r\n", false, nullptr},
        {"no declaration", "<data>\r\n</data>\r\n", false, nullptr},
        {"empty file", "", false, nullptr},
        {"declaration case-sensitive", "<?XML version=\"1.0\"?>\r\n<data></data>\r\n", false, nullptr},
        {"text spanning lines", "<?xml?>\r\n<a>eins\r\n   zwei</a>\r\n", true, "a"},
    };
    // Every case reuses one path, overwritten before each load. An invalid file must throw
    // EXMLException with a message naming the path, and reaching the line after LoadFromFile
    // counts as a failure.
    for (const auto &c : cases) {
        const std::string path = TempPath("decl.xml");
        ASSERT_TRUE(SaveFileAtomic(path, c.bytes));
        TXMLTag root;
        if (!c.valid) {
            try {
                p.LoadFromFile(path, &root);
                ADD_FAILURE() << c.name;
            } catch (const EXMLException &e) {
                EXPECT_EQ(std::string(e.what()), "\"" + path + "\" ist keine gültige XML-Datei!") << c.name;
            }
            continue;
        }
        EXPECT_NO_THROW(p.LoadFromFile(path, &root)) << c.name;
        ASSERT_NE(root.Items.Tags(0), nullptr) << c.name;
        EXPECT_EQ(root.Items.Tags(0)->Name, c.firstTag) << c.name;
    }
    // Line breaks and indentation inside a text are lost.
    TXMLTag root;
    ASSERT_TRUE(SaveFileAtomic(TempPath("span.xml"), "<?xml?>\r\n<a>eins\r\n   zwei</a>\r\n"));
    p.LoadFromFile(TempPath("span.xml"), &root);
    // Each line is trimmed and joined without a separator, so "eins" and "zwei" run together.
    EXPECT_EQ(root.Items.FindTag("a")->Text(), "einszwei");
    // A missing file also throws rather than returning false.
    EXPECT_THROW(p.LoadFromFile(TempPath("does-not-exist.xml"), &root), EXMLException);
}

TEST(XmlTree, DamagedInputEnds)
{
    // Many unclosed start tags, deep nesting and stray brackets must end without a crash.
    std::vector<std::string> inputs;
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "<a>";
    inputs.push_back(s);
    s.clear();
    for (int i = 0; i < 5000; ++i) s += "<a>";
    for (int i = 0; i < 5000; ++i) s += "</a>";
    inputs.push_back(s);
    inputs.push_back(std::string(10000, '<'));
    inputs.push_back(std::string(10000, '>'));
    inputs.push_back("<a x=\"1 <b></a></b>>>></a><<//>");
    s.clear();
    for (int i = 0; i < 20000; ++i) s += "<a/></a>";
    inputs.push_back(s);
    // The parse result is ignored. What is checked is that parsing and writing the damaged tree
    // finish, and that the writer, which starts with the declaration, returns lines.
    for (const auto &in : inputs) {
        TXMLTag root;
        TXMLParser p;
        p.ParseText(in, &root);
        TXMLParser w;
        EXPECT_FALSE(w.SaveToLines(&root, true, false).empty());
    }
}
