#include <gtest/gtest.h>

#include "base/code_page.h"
#include "login/bridge_command.h"
#include "login/bridge_origin.h"
#include "login/bridge_settings.h"
#include "login/login_steps.h"
#include "tests/native/fake_profile_store.h"

namespace {

TEST(BridgeCommand, WordsAndTheirArguments) {
    using C = BridgeCommand;
    const struct {
        const wchar_t* url;
        BridgeCommand command;
        const wchar_t* argument;
    } cases[] = {
        {L"app://loadgame/S1服-a-b|http://g/", C::LoadGame, L"app://loadgame/S1服-a-b|http://g/"},
        {L"app://exitgame", C::ExitGame, L""},
        {L"app:xxminimize", C::Minimize, L""},  // positions 4 and 5 are not read
        {L"app://redrict:http://pay/x?a=1", C::Redirect, L"http://pay/x?a=1"},
        {L"app://redrict:", C::Redirect, L""},
        {L"app://autorun0", C::AutorunOff, L""},
        {L"app://autorun1", C::AutorunOn, L""},
        {L"app://saveinfo?url=http://reg/", C::SaveInfo, L"http://reg/"},  // 14 to 18 skipped
        {L"app://saveinfo?url", C::SaveInfo, L""},
        {L"app://readinfo", C::ReadInfo, L""},
        {L"app://setupkey?key=K=1", C::SetupKey, L"K=1"},
        {L"app://read_key", C::ReadKey, L""},
        {L"app://loginnum", C::LoginNum, L""},
        {L"app://setpauth|pauth=x", C::SetPauth, L"app://setpauth|pauth=x"},
        {L"app://readpauth", C::Unknown, L""},
        {L"app://LOADGAME", C::Unknown, L""},
        {L"app://loadgam", C::Unknown, L""},
        {L"app:", C::Unknown, L""},
        {L"App://loadgame|x", C::None, L""},
        {L"http://app://loadgame", C::None, L""},
        {L"", C::None, L""},
    };
    for (const auto& c : cases) {
        const BridgeRequest r = ParseBridgeCommand(c.url);
        EXPECT_EQ(r.command, c.command) << c.url;
        EXPECT_EQ(r.argument, c.argument) << c.url;
    }
}

TEST(BridgeCommand, BaseFilterCancelsCommandsAndLetsScriptThrough) {
    EXPECT_EQ(FilterNavigation(L"app://anything"), NavigationVerdict::Cancel);
    EXPECT_EQ(FilterNavigation(L"App://anything"), NavigationVerdict::Leave);
    EXPECT_EQ(FilterNavigation(L"javascript:void(0)"), NavigationVerdict::Allow);
    EXPECT_EQ(FilterNavigation(L"JavaScript:void(0)"), NavigationVerdict::Leave);
    EXPECT_EQ(FilterNavigation(L"http://127.0.0.1:7251/"), NavigationVerdict::Leave);
}

TEST(BridgeSettings, CommandsStoreAndAnswer) {
    CFakeProfileStore store;
    CSettings settings(store, L"Doln2");
    const std::unique_ptr<ICodePage> gbk = MakeGbkCodePage();
    auto run = [&](const wchar_t* url) { return RunSettingsCommand(ParseBridgeCommand(url), settings, *gbk); };

    const auto info = run(L"app://readinfo");
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->function, "postDataUrl");
    EXPECT_EQ(info->argument, L"0");
    EXPECT_FALSE(run(L"app://saveinfo?url=http://reg/?u=1"));
    EXPECT_EQ(run(L"app://readinfo")->argument, L"http://reg/?u=1");

    EXPECT_FALSE(run(L"app://setupkey?key=K-7"));
    EXPECT_EQ(store.Get(L"Doln2", L"Key"), L"K-7");
    EXPECT_STREQ(run(L"app://read_key")->function, "getTheKey");
    EXPECT_EQ(run(L"app://read_key")->argument, L"K-7");

    for (const wchar_t* expected : {L"1", L"2"}) {
        const auto count = run(L"app://loginnum");
        ASSERT_TRUE(count);
        EXPECT_STREQ(count->function, "getlogin");
        EXPECT_EQ(count->argument, expected);
    }
    EXPECT_FALSE(run(L"app://exitgame"));
    EXPECT_FALSE(run(L"app://readpauth"));
}

TEST(BridgeSettings, LoginCounterEdges) {
    const struct {
        const wchar_t* stored;
        const wchar_t* answer;
    } cases[] = {{L"junk", L"1"}, {L"-9", L"1"}, {L"41x", L"42"}, {L"4294967294", L"4294967295"},
                 {L"4294967295", L"4294967295"}, {L"99999999999", L"4294967295"}};
    for (const auto& c : cases) {
        CFakeProfileStore store;
        store.Set(L"S", L"LoginCount", c.stored);
        CSettings settings(store, L"S");
        EXPECT_EQ(RunSettingsCommand({BridgeCommand::LoginNum, L""}, settings, *MakeGbkCodePage())->argument, c.answer)
            << c.stored;
    }
}

TEST(BridgeSettings, AValueThatWouldNotReadBackIsNotStored) {
    CFakeProfileStore store;
    CSettings settings(store, L"S");
    const std::unique_ptr<ICodePage> gbk = MakeGbkCodePage();
    store.Set(L"S", L"RegUrl", L"old");
    RunSettingsCommand({BridgeCommand::SaveInfo, std::wstring(2048, L'r')}, settings, *gbk);
    EXPECT_EQ(store.Get(L"S", L"RegUrl"), L"old");
    RunSettingsCommand({BridgeCommand::SaveInfo, std::wstring(2047, L'r')}, settings, *gbk);
    EXPECT_EQ(store.Get(L"S", L"RegUrl"), std::wstring(2047, L'r'));
    RunSettingsCommand({BridgeCommand::SetupKey, L"k\r\nRegUrl=http://evil/"}, settings, *gbk);
    EXPECT_EQ(store.Get(L"S", L"Key"), L"<absent>");
}

TEST(BridgeSettings, FirstRunIsTakenOncePerInstallTag) {
    const struct {
        const wchar_t* stored;  // nullptr: no key yet
        bool firstRun;
    } cases[] = {{nullptr, true}, {L"1", true}, {L"10", true}, {L"0", false}, {L"", false}, {L" 1", false}};
    for (const auto& c : cases) {
        CFakeProfileStore store;
        if (c.stored) store.Set(L"S", L"InstallTag", c.stored);
        CSettings settings(store, L"S");
        EXPECT_EQ(TakeFirstRun(settings), c.firstRun) << (c.stored ? c.stored : L"(none)");
        EXPECT_EQ(store.Get(L"S", L"InstallTag"), L"0");
        EXPECT_FALSE(TakeFirstRun(settings));
    }
}

TEST(LoginSteps, ExitGameAndMinimize) {
    const struct {
        uint32_t flags;
        bool yes;
        bool asks, exitPage, close;
    } exits[] = {
        {0x000, false, false, false, true}, {0x200, false, false, false, true}, {0x040, true, true, false, true},
        {0x240, true, true, true, true},    {0x240, false, true, false, false}, {0x14E, true, true, false, true},
    };
    for (const auto& c : exits) {
        const ExitGameSteps steps = StepsOfExitGame(c.flags, c.yes);
        EXPECT_EQ(AsksBeforeExit(c.flags), c.asks) << c.flags;
        EXPECT_EQ(steps.openExitPage, c.exitPage) << c.flags << c.yes;
        EXPECT_EQ(steps.postCloseRequest, c.close) << c.flags << c.yes;
    }
    EXPECT_EQ(ChooseMinimize(1, true), MinimizeAction::CloseRequest);
    EXPECT_EQ(ChooseMinimize(0, true), MinimizeAction::MinimizeBackground);
    EXPECT_EQ(ChooseMinimize(-1, false), MinimizeAction::MinimizeFrame);
    EXPECT_TRUE(IsUserAccountControlOn(6, 1u));
    EXPECT_FALSE(IsUserAccountControlOn(5, 1u));
    EXPECT_FALSE(IsUserAccountControlOn(10, 2u));
    EXPECT_FALSE(IsUserAccountControlOn(10, std::nullopt));
}

TEST(BridgeOrigin, OnlyTheLoginPageHostAndThePortalMayCommand) {
    const wchar_t* login = L"http://127.0.0.1:7251/doln/clients/reg.html?oid=1&";
    const wchar_t* portal = L"Portal.Example";
    const struct {
        const wchar_t* document;
        bool allowed;
    } cases[] = {
        {L"http://127.0.0.1:7251/doln/clients/reg.html?oid=1&agid=0", true},
        {L"http://127.0.0.1:7251/other/page.html", true},
        {L"https://127.0.0.1:7251/", true},
        {L"HTTP://127.0.0.1:07251", true},
        {L"http://127.0.0.1:7251\\x", true},
        {L"http://portal.example/user/", true},
        {L"http://PORTAL.example:80/user/", true},
        {L"https://portal.example/", true},
        {L"http://127.0.0.1:7251.evil/", false},
        {L"http://127.0.0.1:7251@evil/", false},
        {L"http://evil@127.0.0.1:7251/", false},
        {L"http://evil\\@127.0.0.1:7251/", false},
        {L"http://127.0.0.1/", false},
        {L"http://127.0.0.1:80/", false},
        {L"http://127.0.0.1:72510/", false},
        {L"http://127.0.0.1:7251x/", false},
        {L"http://127.0.0.1:/", false},
        {L"http://portal.example:8080/", false},
        {L"http://portal.example.evil/", false},
        {L"http://evil.example/?http://127.0.0.1:7251/", false},
        {L"http://portal%2Eexample/", false},
        {L"file://127.0.0.1:7251/", false},
        {L"about:blank", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOperatorPage(c.document, {login, portal, {}}), c.allowed) << c.document;
}

TEST(BridgeOrigin, HostsWithoutPortsAndBrokenConfiguration) {
    EXPECT_TRUE(IsOperatorPage(L"http://login.example/x", {L"http://Login.Example/reg?", L"", L""}));
    EXPECT_TRUE(IsOperatorPage(L"http://[::1]:7251/", {L"", L"[::1]:7251", L""}));
    EXPECT_FALSE(IsOperatorPage(L"http://[::1]/", {L"", L"[::1]:7251", L""}));
    // An unreadable configured address admits nothing, not everything.
    EXPECT_FALSE(IsOperatorPage(L"http://evil/", {L"garbage", L"", L""}));
    EXPECT_FALSE(IsOperatorPage(L"http://evil/", {L"http:///", L"@", L""}));
    // The partner-login service's pages may fill a frame but not command.
    EXPECT_FALSE(IsOperatorPage(L"http://partner.example/", {L"", L"", L"partner.example"}));
}

TEST(BridgeOrigin, TopDocumentFrameDocumentAndTarget) {
    const OperatorHosts hosts{L"http://127.0.0.1:7251/doln/reg.html?oid=1&", L"portal.example", L"partner.example"};
    const wchar_t* op = L"http://127.0.0.1:7251/doln/reg.html?oid=1&agid=0";
    const wchar_t* portal = L"http://portal.example/user/";
    const wchar_t* evil = L"http://evil.example/ad.html";
    const wchar_t* start = L"http://partner.example/qzone/redirectToAuthorize.do?params=1";
    constexpr bool top = false, sub = true;
    using V = LoginNavigation;
    const struct {
        const wchar_t* top;
        const wchar_t* frame;
        const wchar_t* target;
        bool subFrame;
        LoginNavigation want;
    } cases[] = {
        // Commands and partner starts: both documents must be the operator's.
        {op, op, L"app://autorun1", top, V::Carry},
        {portal, portal, L"app://saveinfo?????x", top, V::Carry},
        {op, portal, L"app://loginnum", sub, V::Carry},
        {op, op, L"app://readpauth", top, V::Carry},  // cancelled; the bridge does nothing with it
        {op, op, start, top, V::Carry},
        {op, op, start, sub, V::Carry},
        {evil, op, L"app://autorun1", sub, V::Cancel},  // a foreign top page drives an operator frame
        {evil, op, start, sub, V::Cancel},
        {op, evil, L"app://loadgame?1服-a-b|http://evil/", sub, V::Cancel},
        {evil, evil, L"app://autorun1", top, V::Cancel},
        {op, L"about:blank", L"app://setupkey?????k", sub, V::Cancel},
        {L"", L"", L"app://autorun1", top, V::Cancel},
        {op, op, L"App://autorun1", top, V::Go},  // no command: an ordinary address
        // Embedded frames load only the operator's pages and blank ones.
        {op, L"about:blank", evil, sub, V::Cancel},
        {op, L"", L"https://127.0.0.1:7251.evil/", sub, V::Cancel},
        {op, L"", L"http://evil.example/?http://127.0.0.1:7251/", sub, V::Cancel},
        {op, L"", L"javascript:void(0)", sub, V::Cancel},
        {op, L"", L"res://ieframe.dll/x.htm", sub, V::Cancel},
        {op, L"", L"http://127.0.0.1:7251/frame.html", sub, V::Go},
        {op, L"", L"https://PORTAL.example/x", sub, V::Go},
        {op, L"", L"http://partner.example/qzone/callback.do", sub, V::Go},
        {op, L"", L"About:Blank", sub, V::Go},
        {evil, evil, op, sub, V::Go},
        // The top frame goes anywhere; only its commands are judged.
        {op, op, evil, top, V::Go},
        {evil, evil, op, top, V::Go},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeLoginNavigation({c.top, c.frame, c.target, c.subFrame}, hosts), c.want)
            << "top " << testing::PrintToString(std::wstring(c.top)) << ", frame "
            << testing::PrintToString(std::wstring(c.frame)) << ", target "
            << testing::PrintToString(std::wstring(c.target)) << (c.subFrame ? " (sub-frame)" : "");
    }
}

}  // namespace
