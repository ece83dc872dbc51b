// The close's rule, case by case: what a close does with the text from
// what it knows of the script and of the text, with someone to ask and
// without (the end of the session, the lost display); and what standard
// error says where the script does not get the text.
#include "commands/close_rule.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace scrivelle;

namespace {

constexpr bool kPath = true, kNoPath = false;
constexpr bool kUnread = true, kLoaded = false;
constexpr bool kTyped = true, kAsLoaded = false;
constexpr bool kAttended = true, kNobody = false;

struct Case {
    const char* name;
    bool scriptPath;
    CloseCheck disk;
    bool loadUnread;
    bool typed;
    bool attended;
    bool writeOverAgreed;
    bool writeFailed;
    CloseStep step;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

constexpr CloseStep kWrite{CloseAction::Write, Unwritten::None, 0};
constexpr CloseStep kAsk{CloseAction::AskWriteOver, Unwritten::None, 0};
constexpr CloseStep kAskSave{CloseAction::AskSave, Unwritten::None, 0};
constexpr CloseStep kRefuse{CloseAction::Refuse, Unwritten::None, 0};
constexpr CloseStep kEnd{CloseAction::End, Unwritten::None, 0};
constexpr CloseStep kLeaveUnread{CloseAction::End, Unwritten::Unread, 1};
constexpr CloseStep Keep(Unwritten why) { return {CloseAction::KeepAside, why, 1}; }

constexpr auto W = CloseCheck::Write, U = CloseCheck::Unread, C = CloseCheck::Changed;

const Case kCases[] = {
    // The script as loaded, or missing still: written, with or without
    // anyone to ask, whether typed or not.
    {"Loaded", kPath, W, kLoaded, kAsLoaded, kAttended, false, false, kWrite},
    {"LoadedTyped", kPath, W, kLoaded, kTyped, kAttended, false, false, kWrite},
    {"LoadedNobody", kPath, W, kLoaded, kTyped, kNobody, false, false, kWrite},
    // Its write failed: the box, or, with nobody to see it, the copy.
    {"WriteFailed", kPath, W, kLoaded, kTyped, kAttended, false, true, kRefuse},
    {"WriteFailedNobody", kPath, W, kLoaded, kTyped, kNobody, false, true, Keep(Unwritten::WriteFailed)},
    {"WriteFailedNobodyUntyped", kPath, W, kLoaded, kAsLoaded, kNobody, false, true, Keep(Unwritten::WriteFailed)},
    // Another program changed it: asked; written once agreed; a copy with
    // nobody to ask, also of the text as loaded.
    {"Changed", kPath, C, kLoaded, kTyped, kAttended, false, false, kAsk},
    {"ChangedAgreed", kPath, C, kLoaded, kTyped, kAttended, true, false, kWrite},
    {"ChangedAgreedWriteFailed", kPath, C, kLoaded, kTyped, kAttended, true, true, kRefuse},
    {"ChangedNobody", kPath, C, kLoaded, kTyped, kNobody, false, false, Keep(Unwritten::Changed)},
    {"ChangedNobodyUntyped", kPath, C, kLoaded, kAsLoaded, kNobody, false, false, Keep(Unwritten::Changed)},
    // The load could not read it: nothing typed leaves it with status 1,
    // also when it changed since; typed, the close refuses (or asks, when
    // it changed), and with nobody to ask the text goes to a copy.
    {"UnreadUntyped", kPath, U, kUnread, kAsLoaded, kAttended, false, false, kLeaveUnread},
    {"UnreadUntypedNobody", kPath, U, kUnread, kAsLoaded, kNobody, false, false, kLeaveUnread},
    {"UnreadUntypedChanged", kPath, C, kUnread, kAsLoaded, kAttended, false, false, kLeaveUnread},
    {"UnreadTyped", kPath, U, kUnread, kTyped, kAttended, false, false, kRefuse},
    {"UnreadTypedNobody", kPath, U, kUnread, kTyped, kNobody, false, false, Keep(Unwritten::Unread)},
    {"UnreadTypedChanged", kPath, C, kUnread, kTyped, kAttended, false, false, kAsk},
    {"UnreadTypedChangedNobody", kPath, C, kUnread, kTyped, kNobody, false, false, Keep(Unwritten::Changed)},
    // Without a script path: nothing typed ends at once; typed, the
    // question, or with nobody to ask, the copy.
    {"NoPathEmpty", kNoPath, W, kLoaded, kAsLoaded, kAttended, false, false, kEnd},
    {"NoPathEmptyNobody", kNoPath, W, kLoaded, kAsLoaded, kNobody, false, false, kEnd},
    {"NoPathTyped", kNoPath, W, kLoaded, kTyped, kAttended, false, false, kAskSave},
    {"NoPathTypedNobody", kNoPath, W, kLoaded, kTyped, kNobody, false, false, Keep(Unwritten::NoScriptPath)},
};

class CloseRule : public testing::TestWithParam<Case> {};

TEST_P(CloseRule, DecidesFromWhatTheCloseKnows)
{
    const Case& c = GetParam();
    CloseFacts facts;
    facts.scriptPath = c.scriptPath;
    facts.disk = c.disk;
    facts.loadUnread = c.loadUnread;
    facts.typed = [&] { return c.typed; };
    facts.attended = c.attended;
    facts.writeOverAgreed = c.writeOverAgreed;
    facts.writeFailed = c.writeFailed;
    const CloseStep step = DecideClose(facts);
    EXPECT_EQ(int(step.action), int(c.step.action));
    EXPECT_EQ(int(step.why), int(c.step.why));
    EXPECT_EQ(step.status, c.step.status);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseRule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Whether the text was typed may take a walk over the whole text: the rule
// asks only where the answer changes what it does.
TEST(CloseRuleTyped, IsAskedOnlyWhereItMatters)
{
    int asked = 0;
    CloseFacts facts;
    facts.typed = [&] {
        ++asked;
        return true;
    };
    for (const CloseCheck disk : {W, C}) {
        facts.disk = disk;
        for (const bool attended : {true, false}) {
            facts.attended = attended;
            (void)DecideClose(facts);
        }
    }
    EXPECT_EQ(asked, 0);
    facts.loadUnread = true;
    (void)DecideClose(facts);
    EXPECT_EQ(asked, 1);
}

TEST(CloseRuleNote, SaysWhyAndWhereTheTextIs)
{
    const std::string s = "/gm/s.gml", c = "/gm/s.gml.unsaved-7-Ab12Cd";
    EXPECT_EQ(UnwrittenNote(Unwritten::None, s, {}), "");
    EXPECT_EQ(UnwrittenNote(Unwritten::Unread, s, {}),
              "The script \"/gm/s.gml\" was not written: it could not be read when the program started.");
    EXPECT_EQ(UnwrittenNote(Unwritten::Unread, s, c),
              "The script \"/gm/s.gml\" was not written: it could not be read when the program started. The text is "
              "in \"/gm/s.gml.unsaved-7-Ab12Cd\".");
    EXPECT_EQ(UnwrittenNote(Unwritten::Changed, s, c),
              "The script \"/gm/s.gml\" was not written: another program changed it since it was opened. The text is "
              "in \"/gm/s.gml.unsaved-7-Ab12Cd\".");
    EXPECT_EQ(UnwrittenNote(Unwritten::WriteFailed, s, c, "Cannot create file \"/gm/s.gml\". No such file or directory."),
              "The script \"/gm/s.gml\" was not written: Cannot create file \"/gm/s.gml\". No such file or directory. "
              "The text is in \"/gm/s.gml.unsaved-7-Ab12Cd\".");
    // A failure that ends in a quote gets its full stop too.
    EXPECT_EQ(UnwrittenNote(Unwritten::WriteFailed, s, c, "Stream write error. X \"/k\""),
              "The script \"/gm/s.gml\" was not written: Stream write error. X \"/k\". The text is in "
              "\"/gm/s.gml.unsaved-7-Ab12Cd\".");
    EXPECT_EQ(UnwrittenNote(Unwritten::NoScriptPath, {}, "/home/u/.local/state/scrivelle/untitled.gml.unsaved-7-Ab12Cd"),
              "The text was not written: there is no script path. The text is in "
              "\"/home/u/.local/state/scrivelle/untitled.gml.unsaved-7-Ab12Cd\".");
}

TEST(CloseRuleNote, TheCopyWithoutAScriptIsNamedAfterTheStart)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2; // March
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(LooseCopyName(t), "untitled-2024-03-05-070809.gml");
}

} // namespace
