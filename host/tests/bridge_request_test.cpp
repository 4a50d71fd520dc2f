/*
 * Exercises the decoder that turns a JSON bridge message into a BridgeRequest, with the helpers it
 * uses. Each operation name maps to a BridgeOp, and its arguments fill shared fields such as path,
 * text, textId, filters, paths or edit. A rejection must begin with a fixed text naming the
 * operation and the first rule broken. Further tests cover recovery ids, addresses handed to the
 * system browser, the extension added to a typed save name, and base64 decoding.
 */
#include "scrivlet/core/bridge_request.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

// One call per operation checks which shared field each argument fills; filters keep their order,
// and so do their extensions.
TEST(BridgeRequest, DecodesEveryOperationWithItsArguments) {
    Result<BridgeRequest> open = decodeBridgeRequest(
        R"({"op":"pickFileToOpen","args":{"multiple":false,"directory":false,
            "filters":[{"name":"Markdown","extensions":["md","markdown","txt","mdx"]}]}})");
    ASSERT_TRUE(open) << open.error().message;
    EXPECT_EQ(open.value().op, BridgeOp::PickFileToOpen);
    ASSERT_EQ(open.value().filters.size(), 1u);
    EXPECT_EQ(open.value().filters[0].name, "Markdown");
    EXPECT_EQ(open.value().filters[0].extensions,
              (std::vector<std::string>{"md", "markdown", "txt", "mdx"}));

    // Non-ASCII text in a default path comes through unchanged.
    Result<BridgeRequest> save = decodeBridgeRequest(
        R"({"op":"pickFileToSave","args":{"defaultPath":"Sin título.md","filters":[]}})");
    ASSERT_TRUE(save);
    EXPECT_EQ(save.value().defaultPath, "Sin título.md");

    Result<BridgeRequest> confirm = decodeBridgeRequest(
        R"({"op":"confirmWithHost","args":{"message":"¿Descartar?","title":"Scrivlet","kind":"warning"}})");
    ASSERT_TRUE(confirm);
    // A dialog's message goes into the same text field that writes use.
    EXPECT_EQ(confirm.value().text, "¿Descartar?");
    EXPECT_EQ(confirm.value().title, "Scrivlet");

    Result<BridgeRequest> write = decodeBridgeRequest(
        R"({"op":"writeTextToPath","args":{"path":"/home/a/notes.md","text":"# Hi\n"}})");
    ASSERT_TRUE(write);
    EXPECT_EQ(write.value().path, "/home/a/notes.md");
    EXPECT_EQ(write.value().text, "# Hi\n");

    // With textId instead of text, text stays empty and no edit is decoded.
    Result<BridgeRequest> posted = decodeBridgeRequest(
        R"({"op":"writeTextToPath","args":{"path":"/a.md","textId":"0b6f1c3e-8d2a-4f57"}})");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted.value().textId, "0b6f1c3e-8d2a-4f57");
    EXPECT_EQ(posted.value().text, "");
    EXPECT_EQ(posted.value().edit, std::nullopt);

    // All four numbers together give a TextEdit; the rejection cases show that base without
    // baseLength fails.
    Result<BridgeRequest> edit = decodeBridgeRequest(
        R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","base":3,"baseLength":10,)"
        R"("keepStart":4,"keepEnd":5}})");
    ASSERT_TRUE(edit) << edit.error().message;
    EXPECT_EQ(edit.value().edit,
              (TextEdit{.base = 3, .baseLength = 10, .keepStart = 4, .keepEnd = 5}));

    Result<BridgeRequest> bytes = decodeBridgeRequest(
        R"({"op":"writeBytesToPath","args":{"path":"/tmp/a.docx","base64":"UEsDBAA="}})");
    ASSERT_TRUE(bytes);
    // The base64 argument arrives decoded; eight characters give these five bytes.
    EXPECT_EQ(bytes.value().bytes, (std::vector<std::uint8_t>{'P', 'K', 3, 4, 0}));

    // setOpenDocuments keeps the paths in the order given.
    Result<BridgeRequest> documents =
        decodeBridgeRequest(R"({"op":"setOpenDocuments","args":{"paths":["/a/b.md","/c.md"]}})");
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents.value().paths, (std::vector<std::string>{"/a/b.md", "/c.md"}));

    Result<BridgeRequest> stamp =
        decodeBridgeRequest(R"({"op":"fileStamp","args":{"path":"/x.md"}})");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp.value().path, "/x.md");

    // readTextFromPath needs a textId beside the path, as the rejection cases show.
    Result<BridgeRequest> read = decodeBridgeRequest(
        R"({"op":"readTextFromPath","args":{"path":"/x.md","textId":"5d0c7a1e-93b4-4e2f"}})");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value().path, "/x.md");
    EXPECT_EQ(read.value().textId, "5d0c7a1e-93b4-4e2f");
    // closeWindow needs no args member at all.
    EXPECT_TRUE(decodeBridgeRequest(R"({"op":"closeWindow"})"));
    EXPECT_EQ(decodeBridgeRequest(R"({"op":"listen","args":{"event":"file-open"}})").value().event,
              "file-open");
    // showMessage's message also lands in text.
    EXPECT_EQ(
        decodeBridgeRequest(R"({"op":"showMessage","args":{"message":"hi","id":3}})").value().text,
        "hi");
    EXPECT_TRUE(decodeBridgeRequest(
        R"({"op":"openInSystemBrowser","args":{"url":"https://example.com"}})"));
}

TEST(BridgeRequest, RefusesBadMessagesWithAClearError) {
    // Each case pairs a message with the expected start of its error. The checks run from JSON, to
    // op, to args as an object, then to each field for presence, type, emptiness and shape. Shape
    // means an absolute path without NUL, a textId of 16 to 64 allowed characters, whole numbers
    // from 0, or a bare filter extension. A 17-character textId with slashes and dots still fails,
    // and null counts as missing text. A string base is reported before a huge keepEnd.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "bridge: invalid JSON"},
        {R"({"args":{}})", "bridge: the message names no operation"},
        {R"({"op":"runProgram","args":{}})", "bridge: unknown operation runProgram"},
        {R"({"op":"readTextFromPath","args":[]})",
         "readTextFromPath: the arguments must be an object"},
        {R"({"op":"readTextFromPath","args":{}})", "readTextFromPath: path is missing"},
        {R"({"op":"readTextFromPath","args":{"path":7}})",
         "readTextFromPath: path must be a string"},
        {R"({"op":"readTextFromPath","args":{"path":""}})", "readTextFromPath: path is empty"},
        {R"({"op":"readTextFromPath","args":{"path":"notes.md"}})",
         "readTextFromPath: path must be an absolute path: notes.md"},
        {R"({"op":"readTextFromPath","args":{"path":"/a\u0000b"}})",
         "readTextFromPath: path holds a NUL character"},
        {R"({"op":"readTextFromPath","args":{"path":"/a.md"}})",
         "readTextFromPath: textId is missing"},
        {R"({"op":"readTextFromPath","args":{"path":"/a.md","textId":"a/../b-0123456789"}})",
         "readTextFromPath: textId must be 16 to 64 letters"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md"}})", "writeTextToPath: text is missing"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":null}})",
         "writeTextToPath: text is missing"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","textId":"aaaaaaaaaaaaaaaa"}})",
         "writeTextToPath: text and textId exclude each other"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","textId":"../../x"}})",
         "writeTextToPath: textId must be 16 to 64 letters"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","base":1}})",
         "writeTextToPath: baseLength must be a whole number from 0"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","base":1,"baseLength":2,)"
         R"("keepStart":-1,"keepEnd":0}})",
         "writeTextToPath: keepStart must be a whole number from 0"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","base":1,"baseLength":2,)"
         R"("keepStart":0.5,"keepEnd":0}})",
         "writeTextToPath: keepStart must be a whole number from 0"},
        {R"({"op":"writeTextToPath","args":{"path":"/a.md","text":"x","base":"1","baseLength":2,)"
         R"("keepStart":0,"keepEnd":1e300}})",
         "writeTextToPath: base must be a whole number from 0"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"t-1","name":"a","textId":7}})",
         "keepRecoveryCopy: textId must be a string"},
        {R"({"op":"writeBytesToPath","args":{"path":"/a","base64":"***"}})",
         "writeBytesToPath: invalid base64 data"},
        {R"({"op":"pickFileToOpen","args":{"multiple":true}})",
         "pickFileToOpen: only a single file can be chosen"},
        {R"({"op":"pickFileToOpen","args":{"directory":"yes"}})",
         "pickFileToOpen: directory must be true or false"},
        {R"({"op":"pickFileToOpen","args":{"filters":{}}})",
         "pickFileToOpen: filters must be a list"},
        {R"({"op":"pickFileToOpen","args":{"filters":[{"name":"M"}]}})",
         "pickFileToOpen: each filter needs a name and a list of extensions"},
        {R"({"op":"pickFileToSave","args":{"filters":[{"name":"M","extensions":[".md"]}]}})",
         "pickFileToSave: a filter extension must be a bare name such as md"},
        {R"({"op":"listen","args":{"event":""}})", "listen: event is empty"},
        {R"({"op":"showMessage","args":{"message":1}})", "showMessage: message must be a string"},
        {R"({"op":"confirmWithHost","args":{"title":"Scrivlet"}})",
         "confirmWithHost: message is missing"},
        {R"({"op":"confirmWithHost","args":{"message":"?","kind":"question"}})",
         "confirmWithHost: kind must be warning, info or error"},
        {R"({"op":"openInSystemBrowser","args":{"url":"file:///etc/passwd"}})",
         "openInSystemBrowser: not a web, mail or telephone address: file:///etc/passwd"},
        {R"({"op":"setOpenDocuments","args":{"paths":["/a.md",3]}})",
         "setOpenDocuments: paths must be a list of paths"},
        {R"({"op":"setOpenDocuments","args":{"paths":["rel.md"]}})",
         "setOpenDocuments: paths must be an absolute path: rel.md"},
        {R"({"op":"keepRecoveryCopy","args":{"name":"a","text":"x"}})",
         "keepRecoveryCopy: id is missing"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"../up","name":"a","text":"x"}})",
         "keepRecoveryCopy: id must be 1 to 64 letters"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"","name":"a","text":"x"}})",
         "keepRecoveryCopy: id must be 1 to 64 letters"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"t-1","name":"a"}})",
         "keepRecoveryCopy: text is missing"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"t-1","text":"x"}})",
         "keepRecoveryCopy: name is missing"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"t-1","name":"a","text":"x","path":"a.md"}})",
         "keepRecoveryCopy: path must be an absolute path: a.md"},
        {R"({"op":"keepRecoveryCopy","args":{"id":"t-1","name":"a","text":"x","path":3}})",
         "keepRecoveryCopy: path must be a string"},
        {R"({"op":"dropRecoveryCopy","args":{"id":"a/b"}})",
         "dropRecoveryCopy: id must be 1 to 64 letters"},
        {R"({"op":"dropRecoveryCopy","args":{}})", "dropRecoveryCopy: id is missing"},
    };
    for (const auto& [message, error] : cases) {
        Result<BridgeRequest> request = decodeBridgeRequest(message);
        ASSERT_FALSE(request) << message;
        // rfind(error, 0) == 0 holds when the message starts with error, so detail appended after
        // it, such as the offending path, still matches.
        EXPECT_EQ(request.error().message.rfind(error, 0), 0u)
            << message << " gave " << request.error().message;
    }
}

// An id such as tab-17_2, with letters, digits, dash and underscore, is accepted. A null path
// decodes to an empty string, as for an untitled copy.
TEST(BridgeRequest, DecodesRecoveryCopies) {
    Result<BridgeRequest> keep = decodeBridgeRequest(
        R"({"op":"keepRecoveryCopy","args":{"id":"tab-17_2","name":"n.md","text":"hi","path":"/d/n.md"}})");
    ASSERT_TRUE(keep) << keep.error().message;
    EXPECT_EQ(keep.value().op, BridgeOp::KeepRecoveryCopy);
    EXPECT_EQ(keep.value().recoveryId, "tab-17_2");
    EXPECT_EQ(keep.value().name, "n.md");
    EXPECT_EQ(keep.value().text, "hi");
    EXPECT_EQ(keep.value().path, "/d/n.md");
    Result<BridgeRequest> untitled = decodeBridgeRequest(
        R"({"op":"keepRecoveryCopy","args":{"id":"t","name":"Untitled","text":"","path":null}})");
    ASSERT_TRUE(untitled) << untitled.error().message;
    EXPECT_EQ(untitled.value().path, "");
    EXPECT_TRUE(decodeBridgeRequest(R"({"op":"readRecoveryCopies","args":{}})"));
    // 65 characters is one past the limit; 64 is the longest id accepted.
    EXPECT_FALSE(isRecoveryId(std::string(65, 'a')));
    EXPECT_TRUE(isRecoveryId(std::string(64, 'a')));
}

// Only lowercase http, https, mailto and tel pass. What follows the scheme and any // must start
// with a word character and hold at least one more. Control characters, line breaks and a leading
// space reject the whole address.
TEST(BridgeRequest, HandsOnlyWebMailAndTelephoneAddressesToTheBrowser) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a?b#c", true},
        {"http://x.y", true},
        {"mailto:someone@example.com", true},
        {"tel:+34 600 000 000", false},  // "+" is no word character
        {"tel:600000000", true},
        {"https://a", false},  // a word character and one more are needed
        {"https://ab", true},
        {"https:///etc", false},
        {"HTTPS://example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"", false},
        {"https://exa\nmple.com", false},
        {"https://example.com/\r", false},
        {"https://example.com/\x01", false},
        {" https://example.com", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(isSystemBrowserUrl(url), expected) << testing::PrintToString(url);
    }
}

// The first extension of the first filter, md here, is added only when the last name has no dot. A
// leading dot as in .hidden doesn't count, and a dot in a folder name is ignored. An existing
// extension stays even if no filter lists it, and no filters means no change.
TEST(BridgeRequest, GivesATypedNameTheFirstExtension) {
    const std::vector<FileFilter> markdown{{"Markdown", {"md", "markdown"}}, {"Text", {"txt"}}};
    const std::pair<const char*, const char*> cases[] = {
        {"/home/a/notes", "/home/a/notes.md"},
        {"/home/a/notes.txt", "/home/a/notes.txt"},
        {"/home/a/report.final", "/home/a/report.final"},
        {"/home/a/.hidden", "/home/a/.hidden.md"},
        {"/home/a.b/notes", "/home/a.b/notes.md"},
    };
    for (const auto& [chosen, expected] : cases) {
        EXPECT_EQ(withDefaultExtension(chosen, markdown), expected) << chosen;
    }
    EXPECT_EQ(withDefaultExtension("/a/notes", {}), "/a/notes");
}

// Standard alphabet with optional padding: QUJDRA gives ABCD without its ==, and an empty string
// gives no bytes. A lone leftover character, spaces, symbols outside the alphabet, and the
// URL-safe - and _ are rejected.
TEST(BridgeRequest, DecodesBase64) {
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},        {"QQ==", "A"},      {"QUI=", "AB"},
        {"QUJD", "ABC"}, {"QUJDRA", "ABCD"}, {"/+8=", "\xff\xef"},
    };
    for (const auto& [text, expected] : cases) {
        Result<std::vector<std::uint8_t>> bytes = decodeBase64(text);
        ASSERT_TRUE(bytes) << text;
        EXPECT_EQ(std::string(bytes.value().begin(), bytes.value().end()), expected) << text;
    }
    for (const char* bad : {"Q", "QU JD", "QUJD!", "ab-_"}) {
        EXPECT_FALSE(decodeBase64(bad)) << bad;
    }
}

}  // namespace
}  // namespace scrivlet
