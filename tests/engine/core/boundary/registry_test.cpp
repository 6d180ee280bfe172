/*
 * Tests of the command registry as the linker walks it. They check how a signature maps to its
 * link name, how enumeration through nextSymbol and symbolValue runs and then drains, and that
 * every registered command's handler carries boundary types that match its parsed signature. A few
 * samples check signature parsing and the types string built from it.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_registry.h"
#include "core/boundary/signature.h"
#include "program/link_name.h"
#include "program/runtime.h"
#include "program/runtime_modules.h"
#include "registered_signatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A signature pointer, paired with the value symbolValue gave for it during the walk.
struct Registration {
    const char* signature;
    int value;
};

// One full enumeration, as the linker does it.
std::vector<Registration> enumerate() {
    Runtime* runtime = runtimeGetRuntime();
    std::vector<Registration> all;
    // nextSymbol gives null after the last signature, which ends this walk; the next call starts a
    // new one.
    while (const char* signature = runtime->nextSymbol())
        all.push_back({signature, runtime->symbolValue(signature)});
    return all;
}

// For a command, sigils are dropped, the name is lowercased and cut at the first parameter, and _f
// is put in front. A name that begins with _ keeps its case and only gains another _.
TEST(LinkName, FollowsTheLinkingRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"%CreateCamera%parent=0", "_fcreatecamera"},
        {"AppTitle$title$close_prompt=\"\"", "_fapptitle"},
        {"End", "_fend"},
        {"#Sin#degrees", "_fsin"},
        {"$Str_Trim$text", "_fstr_trim"},
        {"!%Loud%x", "_floud"},
        {"_ebStrLoad", "__ebStrLoad"},
        {"_ebDebugStmt", "__ebDebugStmt"},
    };
    for (const auto& [signature, link] : cases) EXPECT_EQ(linkName(signature), link) << signature;
}

TEST(Registry, EnumeratesByAddressAndEmptiesAfterTheLast) {
    const std::vector<Registration> all = enumerate();
    ASSERT_FALSE(all.empty());
    // These are pointer comparisons, so the walk goes in rising address of the signature texts.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].signature, all[i].signature);
    for (const Registration& r : all) EXPECT_NE(r.value, -1) << r.signature;
    // Drained: nothing is registered until enumeration starts again.
    EXPECT_EQ(runtimeGetRuntime()->symbolValue(all.front().signature), -1);
    EXPECT_EQ(enumerate().size(), all.size());
}

TEST(Registry, KeysArePointersNotTexts) {
    Runtime* runtime = runtimeGetRuntime();
    const char* first = runtime->nextSymbol();
    ASSERT_NE(first, nullptr);
    const std::string copy = first;
    EXPECT_NE(runtime->symbolValue(first), -1);
    // A copy with the same text at another address is not found.
    EXPECT_EQ(runtime->symbolValue(copy.c_str()), -1);
    // The rest is drained so that the next test starts a fresh enumeration.
    while (runtime->nextSymbol()) {
    }
}

TEST(Registry, CoreRegistrationsComeFirstAndLinkNamesAreDistinct) {
    const std::vector<std::string> seen = signaturesOf(registerAllCommands);
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], "End");
    const std::vector<std::string> debugHooks = {"_ebDebugStmt", "_ebDebugEnter", "_ebDebugLeave"};
    // std::search finds the three hooks only as a consecutive run in this order.
    auto hooks = std::search(seen.begin(), seen.end(), debugHooks.begin(), debugHooks.end());
    EXPECT_NE(hooks, seen.end()) << "the debug hooks are registered together, in order";

    std::set<std::string> links;
    // insert's second is false on a duplicate, so two signatures that share a link name fail here.
    for (const std::string& signature : seen)
        EXPECT_TRUE(links.insert(linkName(signature.c_str())).second) << signature;
}

TEST(Registry, EveryCommandHandlerMatchesItsSignature) {
    for (const Registration& r : enumerate()) {
        SCOPED_TRACE(r.signature);
        // The registered value is turned back into a pointer; the assertion below expects null for
        // a handler registered without its boundary wrapper.
        const char* types = boundaryTypes(reinterpret_cast<const void*>(r.value));
        if (isInternalSymbol(r.signature)) continue;
        CommandSignature parsed;
        ASSERT_TRUE(parseCommandSignature(r.signature, parsed));
        ASSERT_NE(types, nullptr) << "a command must be registered through its boundary wrapper";
        EXPECT_EQ(boundaryTypesOfSignature(parsed), types);
    }
}

TEST(Signature, ParsesParametersAndDefaults) {
    CommandSignature s;
    ASSERT_TRUE(
        parseCommandSignature("%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", s));
    EXPECT_EQ(s.result, '%');
    EXPECT_EQ(s.name, "SendNetMsg");
    ASSERT_EQ(s.parameters.size(), 5u);
    EXPECT_EQ(s.parameters[1].type, '$');
    EXPECT_FALSE(s.parameters[2].optional);
    EXPECT_EQ(s.parameters[3].defaultValue, "0");
    // The types string is the result letter, a colon, then one letter per parameter: % gives i and
    // $ gives s.
    EXPECT_EQ(boundaryTypesOfSignature(s), "i:isiii");

    ASSERT_TRUE(parseCommandSignature("AppTitle$title$close_prompt=\"\"", s));
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.parameters[1].defaultValue, "\"\"");
    ASSERT_TRUE(parseCommandSignature("#Rnd#from#to=-1", s));
    EXPECT_EQ(s.parameters[1].defaultValue, "-1");
    EXPECT_EQ(boundaryTypesOfSignature(s), "f:ff");

    // A lone sigil, a name with a trailing sigil but no parameter name, and an unclosed quoted
    // default are all rejected.
    EXPECT_FALSE(parseCommandSignature("%", s));
    EXPECT_FALSE(parseCommandSignature("Foo%", s));
    EXPECT_FALSE(parseCommandSignature("Foo$x=\"open", s));
}

} // namespace
