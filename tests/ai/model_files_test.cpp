// The four model-file loaders: sizes, defaults, clamps, the activity rule, damaged files,
// the run-wide cache and the teacher move book that is read once and shared.
#include "ai/model_files.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ai/book_ai.h"
#include "model_fixture.h"
#include "persistence/storage.h"

namespace xq {
namespace {

using test::AssetFolder;
using test::deep_nesting;
using test::nnue_json;
using test::policy_json;

// Binds the AI to the test's own folder, so load_evaluation_profile() called without a path looks
// for ai_model.json there, along with the two network files and the teacher book.
BookAI make_ai(const AssetFolder& assets) {
    return BookAI(nullptr, assets.dir());
}

// ---- evaluation profile ------------------------------------------------------------------

TEST(EvaluationProfile, MissingOrBrokenFileChangesNothing) {
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    // Both settings are moved off their defaults first. A failed load that reset the profile or
    // the weights would otherwise look the same as one that left them alone.
    ai.set_evaluation_profile({{"guard_weight", 3.0}});
    ai.set_outcome_weights(nlohmann::json::array({1.0}));
    EXPECT_FALSE(ai.load_evaluation_profile());  // missing
    // The texts fail at different stages: some are not JSON at all, 1e400 does not fit a double,
    // and others parse well but hold an array, a string or null where an object is needed.
    const std::vector<std::string> broken = {
        "",
        "{\"weights\": {\"guard_weight\": 1",  // truncated
        "[1, 2, 3]",                           // not an object
        "{\"weights\": [1, 2]}",               // profile not an object
        "{\"weights\": null}",
        "\"text\"",
        "{\"a\": NaN}",
        "{\"a\": 1e400}",
        "{\"weights\": " + deep_nesting(10000) + "}",
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const std::string name = "broken" + std::to_string(i) + ".json";
        assets.put(name, broken[i]);
        EXPECT_FALSE(ai.load_evaluation_profile(assets.path(name))) << broken[i].substr(0, 40);
    }
    // Checked once after the missing file and all nine broken ones, so a single failed load that
    // touched either setting would show here.
    EXPECT_EQ(ai.evaluation_profile().guard_weight, 3.0);
    EXPECT_EQ(ai.get_outcome_weights()[0], 1.0);
    // A failed load does not read the book either.
    EXPECT_EQ(teacher_book_if_loaded(assets.path("teacher_move_book.json")), nullptr);
}

TEST(EvaluationProfile, KeysDefaultsAndTopLevelProfile) {
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    // These two defaults carry the hand-worked evaluation sums: 260 for a king in check and 80 for
    // facing kings. Changing them means reworking those sums too.
    const EvaluationProfile defaults;
    EXPECT_EQ(defaults.check_pressure, 260.0);
    EXPECT_EQ(defaults.facing_penalty, 80.0);

    // Under "weights": known keys taken, unknown ignored, wrong types keep the default.
    assets.put_json("ai_model.json", {{"weights",
                                       {{"material_scale", 2},
                                        {"check_pressure", 10.5},
                                        {"guard_weight", "9"},
                                        {"facing_penalty", nullptr},
                                        {"no_such_key", 4.0}}},
                                      {"aggression_weight", 1.0}});
    ASSERT_TRUE(ai.load_evaluation_profile());
    EXPECT_EQ(ai.evaluation_profile().material_scale, 2.0);
    EXPECT_EQ(ai.evaluation_profile().check_pressure, 10.5);
    // A value of the wrong type is dropped key by key and the load still succeeds: the string "9"
    // leaves 8 and null leaves 80, while material_scale beside them becomes 2.
    EXPECT_EQ(ai.evaluation_profile().guard_weight, 8.0);
    EXPECT_EQ(ai.evaluation_profile().facing_penalty, 80.0);
    EXPECT_EQ(ai.evaluation_profile().aggression_weight, 12.0);  // outside "weights"

    // Without "weights" the top level is the profile; the reload resets every other key.
    assets.put_json("top.json", {{"aggression_weight", 1.5}, {"pawn_progress", -3}});
    ASSERT_TRUE(ai.load_evaluation_profile(assets.path("top.json")));
    EXPECT_EQ(ai.evaluation_profile().aggression_weight, 1.5);
    EXPECT_EQ(ai.evaluation_profile().pawn_progress, -3.0);
    // The previous load had set material_scale to 2 and check_pressure to 10.5. Their return to 1
    // and 260 shows that a load starts from the defaults, not from the profile in force.
    EXPECT_EQ(ai.evaluation_profile().material_scale, 1.0);
    EXPECT_EQ(ai.evaluation_profile().check_pressure, 260.0);

    // Absurd values are damage, not settings.
    ai.set_evaluation_profile({{"material_scale", 1e300}, {"horse_scale", -1e200}});
    // Both numbers are finite doubles, so they parse without error; it is their size that gets
    // them ignored, and the scale stays at 1.
    EXPECT_EQ(ai.evaluation_profile().material_scale, 1.0);
    EXPECT_EQ(ai.evaluation_profile().horse_scale, 1.0);
}

TEST(WeightVectors, PaddingClampsAndActivity) {
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    // A new AI reports 32 zeros and not an empty vector, so callers can index all 32 features
    // before any weights are set.
    EXPECT_EQ(ai.get_outcome_weights(), std::vector<double>(32, 0.0));

    nlohmann::json w = nlohmann::json::array({0.5, 7.0, -9.0, "x", nullptr, -2.5});
    // The six entries above take slots 0 to 5, so these ones start at slot 6 and reach 45. Slots 6
    // to 31 are kept and the last 14 are dropped.
    for (int i = 0; i < 40; ++i) w.push_back(1.0);  // beyond 32: ignored
    ai.set_outcome_weights(w);
    const std::vector<double> got = ai.get_outcome_weights();
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got[0], 0.5);
    EXPECT_EQ(got[1], 3.0);   // clamped
    EXPECT_EQ(got[2], -3.0);  // clamped
    EXPECT_EQ(got[3], 0.0);   // not a number
    EXPECT_EQ(got[4], 0.0);
    // The two unusable entries before this one became zeros in their own slots. Had they been
    // skipped, -2.5 would have moved down to slot 3 and been paired with the wrong feature.
    EXPECT_EQ(got[5], -2.5);
    EXPECT_EQ(got[6], 1.0);
    EXPECT_EQ(got[31], 1.0);

    // A short array replaces the whole vector. The ones left in slots 6 to 31 by the earlier call
    // must go back to zero, not survive under the new weights.
    ai.set_outcome_weights(nlohmann::json::array({0.5}));
    std::vector<double> expected(32, 0.0);
    expected[0] = 0.5;
    EXPECT_EQ(ai.get_outcome_weights(), expected);

    // A value that is no array clears the weights, where a failed profile load keeps them. All
    // zeros also means that evaluate() adds no outcome term.
    ai.set_outcome_weights("not an array");
    EXPECT_EQ(ai.get_outcome_weights(), std::vector<double>(32, 0.0));
}

TEST(EvaluationProfile, LoadsNetworksFromTheAssetFolder) {
    AssetFolder assets;
    // An empty object is a valid profile with every key at its default. It is needed because the
    // networks are picked up as part of a successful profile load.
    assets.put_json("ai_model.json", nlohmann::json::object());
    assets.put_json("mobile_nnue.json", nnue_json(2));
    assets.put_json("mobile_policy.json", policy_json(2, 3));
    BookAI ai = make_ai(assets);
    EXPECT_TRUE(ai.load_evaluation_profile());
    EXPECT_TRUE(ai.mobile_nnue_enabled());
    EXPECT_TRUE(ai.mobile_policy_enabled());

    // A broken network file does not change the profile's result.
    AssetFolder other;
    other.put_json("ai_model.json", nlohmann::json::object());
    other.put("mobile_nnue.json", "{\"format\": 1, \"hidden_count\": 2, \"embedding_q\": [");
    BookAI ai2 = make_ai(other);
    // The result speaks for the profile alone. A caller that needs a network has to ask the two
    // enabled methods, which are false here for a damaged file and for an absent one.
    EXPECT_TRUE(ai2.load_evaluation_profile());
    EXPECT_FALSE(ai2.mobile_nnue_enabled());
    EXPECT_FALSE(ai2.mobile_policy_enabled());
}

// ---- value network ----------------------------------------------------------------------

TEST(MobileNnue, AcceptsTheDocumentedShapeAndDefaults) {
    AssetFolder assets;
    nlohmann::json j = nnue_json(3);
    // These two keys are optional, unlike the arrays, the counts and the scales, whose absence
    // makes the loader refuse the file.
    j.erase("value_bias");
    j.erase("value_enabled");
    assets.put_json("n.json", j);
    BookAI ai = make_ai(assets);
    EXPECT_TRUE(ai.load_mobile_nnue(assets.path("n.json")));
    EXPECT_EQ(ai.mobile_nnue_policy_scale(), 80.0);
    std::shared_ptr<const NnueModel> m = read_nnue_file(assets.path("n.json"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hidden_count, 3);
    // An absent value_enabled reads as off. The network still loads and can give move priors, but
    // evaluate() gets nothing from its value head.
    EXPECT_FALSE(m->value_enabled);
    EXPECT_EQ(m->value_bias, 0.0);

    j["policy_score_scale"] = 900.0;
    assets.put_json("n2.json", j);
    EXPECT_TRUE(ai.load_mobile_nnue(assets.path("n2.json")));
    // The policy scale is held to 0 to 500 and does not spoil the file when it lies outside: 900
    // becomes 500 and, below, -4 becomes 0.
    EXPECT_EQ(ai.mobile_nnue_policy_scale(), 500.0);
    j["policy_score_scale"] = -4.0;
    assets.put_json("n3.json", j);
    EXPECT_TRUE(ai.load_mobile_nnue(assets.path("n3.json")));
    EXPECT_EQ(ai.mobile_nnue_policy_scale(), 0.0);
    // Counts written as reals with nothing after the point are the same counts.
    j["format"] = 1.0;
    // Only a whole value passes as a count: 3.0 is taken as 3, while 1.5 is among the refused
    // cases of the next test.
    j["hidden_count"] = 3.0;
    assets.put_json("n4.json", j);
    EXPECT_TRUE(ai.load_mobile_nnue(assets.path("n4.json")));
    // The setter keeps the same upper bound as the file: 123 passes unchanged and 1000 is cut to
    // 500.
    ai.set_mobile_nnue_policy_scale(123.0);
    EXPECT_EQ(ai.mobile_nnue_policy_scale(), 123.0);
    ai.set_mobile_nnue_policy_scale(1000.0);
    EXPECT_EQ(ai.mobile_nnue_policy_scale(), 500.0);
}

// One way to damage a good file. The edit is applied to a freshly built model, so each case is
// wrong in one respect, and the label names that case when an expectation fails.
struct BadFile {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
};

TEST(MobileNnue, RejectsEveryWrongSizeAndDamage) {
    // Array lengths follow from this count: embedding_q needs 14 planes x 90 squares x 2 = 2520
    // numbers, and from_q and to_q need 90 x 2 = 180 each. Raising hidden_count to 3 alone asks
    // for 3780 embeddings and finds 2520. The two move bias arrays stay at 90 whatever the count.
    const int H = 2;
    const std::vector<BadFile> cases = {
        {"format absent", [](auto& j) { j.erase("format"); }},
        {"format 2", [](auto& j) { j["format"] = 2; }},
        {"format text", [](auto& j) { j["format"] = "1"; }},
        {"hidden 0", [](auto& j) { j["hidden_count"] = 0; }},
        {"hidden -2", [](auto& j) { j["hidden_count"] = -2; }},
        {"hidden 3 (arrays for 2)", [](auto& j) { j["hidden_count"] = 3; }},
        {"hidden 1.5", [](auto& j) { j["hidden_count"] = 1.5; }},
        {"embedding_q short", [](auto& j) { j["embedding_q"].erase(0); }},
        {"embedding_q long", [](auto& j) { j["embedding_q"].push_back(0); }},
        {"hidden_bias short", [](auto& j) { j["hidden_bias"].erase(0); }},
        {"value_weights long", [](auto& j) { j["value_weights"].push_back(0); }},
        {"from_q short", [](auto& j) { j["from_q"].erase(0); }},
        {"from_bias 89", [](auto& j) { j["from_bias"].erase(0); }},
        {"to_q long", [](auto& j) { j["to_q"].push_back(0); }},
        {"to_bias 91", [](auto& j) { j["to_bias"].push_back(0); }},
        {"to_bias absent", [](auto& j) { j.erase("to_bias"); }},
        {"to_bias an object", [](auto& j) { j["to_bias"] = nlohmann::json::object(); }},
        {"string element", [](auto& j) { j["embedding_q"][5] = "0.5"; }},
        {"null element", [](auto& j) { j["from_q"][0] = nullptr; }},
        {"nested element", [](auto& j) { j["to_q"][0] = nlohmann::json::array({1}); }},
        {"huge element", [](auto& j) { j["hidden_bias"][1] = 1e300; }},
        {"string scale", [](auto& j) { j["embedding_scale"] = "1"; }},
        {"null scale", [](auto& j) { j["to_scale"] = nullptr; }},
        {"value_enabled text", [](auto& j) { j["value_enabled"] = "true"; }},
        {"zero embedding scale", [](auto& j) { j["embedding_scale"] = 0.0; }},
        {"negative from scale", [](auto& j) { j["from_scale"] = -1.0; }},
        {"to scale absent", [](auto& j) { j.erase("to_scale"); }},
    };
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    assets.put_json("good.json", nnue_json(H));
    ASSERT_TRUE(ai.load_mobile_nnue(assets.path("good.json")));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        nlohmann::json j = nnue_json(H);
        cases[i].spoil(j);
        const std::string name = "bad" + std::to_string(i) + ".json";
        assets.put_json(name, j);
        EXPECT_FALSE(ai.load_mobile_nnue(assets.path(name))) << cases[i].what;
        // A refused file also switches off the network that was loaded before it, so the AI does
        // not go on with an older model after a failed load.
        EXPECT_FALSE(ai.mobile_nnue_enabled()) << cases[i].what;
        // Puts a working network back before the next case; without it the check that a failure
        // disables the network would pass trivially from the second round on.
        ASSERT_TRUE(ai.load_mobile_nnue(assets.path("good.json")));
    }
}

TEST(MobileNnue, RejectsDamagedText) {
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    const std::string good = nnue_json(1).dump();
    std::string with_nan = good;
    // The search text is exactly the 16 characters that dump() writes without indentation. If the
    // fixture stopped writing this key as 0.0, find() would give npos and replace() would throw,
    // so the damage cannot be left out unnoticed.
    with_nan.replace(with_nan.find("\"value_bias\":0.0"), 16, "\"value_bias\":NaN");
    std::string with_overflow = good;
    with_overflow.replace(with_overflow.find("\"value_bias\":0.0"), 16, "\"value_bias\":1e999");
    // The last text needs its explicit length of 3, because a std::string built from the bare
    // literal would stop at the first zero byte and be empty.
    const std::vector<std::string> texts = {
        good.substr(0, good.size() / 2),  // truncated
        with_nan,
        with_overflow,
        "{\"format\": 1, \"hidden_count\": 1, \"embedding_q\": " + deep_nesting(10000) + "}",
        deep_nesting(10000),
        "null",
        std::string("\0\0\0", 3),
    };
    EXPECT_FALSE(ai.load_mobile_nnue(assets.path("absent.json")));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = "t" + std::to_string(i) + ".json";
        assets.put(name, texts[i]);
        EXPECT_FALSE(ai.load_mobile_nnue(assets.path(name))) << i;
    }
    // The same text without damage loads, which ties the refusals above to the edits and not to
    // the text they were made from.
    assets.put("ok.json", good);
    EXPECT_TRUE(ai.load_mobile_nnue(assets.path("ok.json")));
}

TEST(ModelFiles, ARefusalAtASafetyLimitIsLoggedOnceWithFileAndReason) {
    struct Case {
        const char* file;
        bool policy;
        std::function<void(nlohmann::json&)> spoil;
        std::vector<std::string> reason;  // words the logged reason must hold
    };
    // Each limit is passed in its own way: 4097 is one over 4096, and 1000001 is one over a
    // million. The scale of -2e6 must be reported against the same million, so magnitude counts
    // and not just sign. The number 1 does not stand in for true.
    const std::vector<Case> cases = {
        {"wide.json", false, [](auto& j) { j["hidden_count"] = 4097; }, {"hidden_count", "4096"}},
        {"wide_latent.json",
         true,
         [](auto& j) { j["latent_count"] = 5000; },
         {"latent_count", "4096"}},
        {"large.json",
         false,
         [](auto& j) { j["from_bias"][3] = 1000001.0; },
         {"from_bias", "1000000"}},
        {"large_scale.json",
         true,
         [](auto& j) { j["projection_scale"] = -2e6; },
         {"projection_scale", "1000000"}},
        {"flag.json", false, [](auto& j) { j["value_enabled"] = 1; }, {"value_enabled", "true"}},
    };
    std::vector<std::string> lines;
    Storage::set_log_sink([&lines](const std::string& line) { lines.push_back(line); });
    AssetFolder assets;
    for (const Case& c : cases) {
        nlohmann::json j = c.policy ? policy_json(2, 3) : nnue_json(2);
        c.spoil(j);
        assets.put_json(c.file, j);
        // Emptied for each file, so the count of one below belongs to this file's two reads only.
        lines.clear();
        const std::string path = assets.path(c.file);
        // Hides the two readers' different return types behind a bool, so that both kinds of file
        // go through the same checks.
        auto loads = [&c, &path] {
            return c.policy ? read_policy_file(path) != nullptr : read_nnue_file(path) != nullptr;
        };
        // This first read does the work and writes the log line. The refusal is then remembered
        // for the path, just as a good model would be.
        EXPECT_FALSE(loads()) << c.file;
        EXPECT_FALSE(loads()) << c.file;  // answered from the cache, without a second line
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // rfind with start position 0 can match only at the beginning, so a result of 0 means that
        // the line starts with the tag.
        EXPECT_EQ(lines[0].rfind("[AI] ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        for (const std::string& word : c.reason) {
            EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
        }
    }
    // A good file and a missing one say nothing.
    lines.clear();
    assets.put_json("good.json", nnue_json(2));
    EXPECT_NE(read_nnue_file(assets.path("good.json")), nullptr);
    // Absence is an ordinary state, since both networks are optional, so it returns null without a
    // log line. Only a file that is present and refused is reported.
    EXPECT_EQ(read_nnue_file(assets.path("absent.json")), nullptr);
    EXPECT_TRUE(lines.empty());
    // Detaches the sink, which holds a reference to the local vector; a later log call would
    // otherwise write into an object that no longer exists.
    Storage::set_log_sink(nullptr);
}

TEST(ModelFiles, NumberCensusCountsNumbersOutsideStringsAndBoundsTheirLength) {
    // At most three numbers are allowed. The byte limit of 0 plays no part here, because the
    // census looks only at numbers and their length.
    const ModelFileCap three{3, 0};
    // It has 24 characters: a sign, 17 significant digits, the point, and the five of e-300.
    const std::string longest = "-1.2345678901234567e-300";  // a double's longest exact form
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(MODEL_NUMBER_CHARS));
    struct Case {
        std::string text;
        bool refused;
    };
    // In the third text only the 1 in the array counts; digits in keys and strings do not, nor do
    // true, false and null. The last two hold a single number each and are refused for its length
    // alone: 25 characters in one, and in the other a tiny value spelled out with zeros.
    const Case cases[] = {
        {"[1, -2.5, 3e4]", false},
        {"[1, 2, 3, 4]", true},
        {R"({"a1": [1], "b-2": "3 4 5 6", "c": [true, false, null]})", false},
        {R"(["\"1 2 3 4\"", 5, 6, 7])", false},  // an escaped quote does not end the string
        {R"(["\\", 5, 6, 7, 8])", true},         // an escaped backslash does
        {"[" + longest + "]", false},
        {"[" + longest + "1]", true},
        {"[0.000000000000000000000000000001]", true},
    };
    // The census answers with a reason for refusal, and an empty answer means that the text may be
    // parsed.
    for (const Case& c : cases)
        EXPECT_EQ(!model_number_census(c.text, three).empty(), c.refused) << c.text;
}

TEST(ModelFiles, FilesBeyondTheirLargestLegalShapeAreRefusedUnread) {
    std::vector<std::string> lines;
    Storage::set_log_sink([&lines](const std::string& line) { lines.push_back(line); });
    AssetFolder assets;
    // Larger than any legal file of its kind: refused from its size alone (the sparse
    // files are never read, so this costs no time).
    const std::pair<std::string, std::uint64_t> oversized[] = {
        {"nnue.json", NNUE_FILE_CAP.bytes + 1},
        {"policy.json", POLICY_FILE_CAP.bytes + 1},
        {"model.json", EVALUATION_FILE_CAP.bytes + 1},
    };
    // Every file is made exactly one byte larger than its cap, the smallest excess that has to be
    // refused.
    for (const auto& [name, bytes] : oversized) {
        assets.put(name, "{");
        std::filesystem::resize_file(assets.path(name), bytes);
    }
    EXPECT_EQ(read_nnue_file(assets.path("nnue.json")), nullptr);
    EXPECT_EQ(read_policy_file(assets.path("policy.json")), nullptr);
    EXPECT_EQ(read_evaluation_file(assets.path("model.json")), nullptr);
    ASSERT_EQ(lines.size(), 3u);
    // The three reads above run in the order of the table, so line i belongs to entry i. Taking 1
    // from the file's size gives back the cap, which the message has to name.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(lines[i].find(assets.path(oversized[i].first)), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("超过上限 " + std::to_string(oversized[i].second - 1)),
                  std::string::npos)
            << lines[i];
    }

    // Small enough, but more numbers than the largest network holds: refused before any
    // JSON tree is built.
    lines.clear();
    std::string many = "{\"embedding_q\":[0";
    many.reserve(2 * NNUE_FILE_CAP.numbers + 64);
    // The text already holds one 0, so adding as many again as the cap allows ends at the cap plus
    // one. Each addition is two characters, hence the size reserved above.
    for (std::uint64_t i = 0; i < NNUE_FILE_CAP.numbers; ++i) many += ",0";
    many += "]}";
    // The text has to fit the byte limit; otherwise the size check would refuse it first and the
    // number count would not be reached.
    ASSERT_LT(many.size(), NNUE_FILE_CAP.bytes);
    assets.put("many.json", many);
    EXPECT_EQ(read_nnue_file(assets.path("many.json")), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(NNUE_FILE_CAP.numbers)), std::string::npos) << lines[0];

    // A FIFO in a model file's place neither blocks the reader nor passes in silence.
    lines.clear();
    // Opening a FIFO for reading normally waits until a writer appears. None ever does here, so a
    // reader that opened it in the plain way would hang the test.
    ASSERT_EQ(mkfifo(assets.path("fifo.json").c_str(), 0600), 0);
    EXPECT_EQ(read_policy_file(assets.path("fifo.json")), nullptr);
    EXPECT_EQ(read_policy_file(assets.path("fifo.json")), nullptr);
    // Two reads leave one line, so this refusal is remembered in the same way as one for damaged
    // contents.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fifo.json"), std::string::npos);

    // A number written longer than any double needs spoils an otherwise good file.
    nlohmann::json good = nnue_json(2);
    std::string text = good.dump();
    assets.put("good.json", text);
    EXPECT_NE(read_nnue_file(assets.path("good.json")), nullptr);
    // The offset 13 is the length of the key with its quotes, colon and bracket, which leads to
    // the first element, and 3 is the length of its 0.0. The new value is about 1e-30, well inside
    // the magnitude limit, so only its written length can be the cause of refusal.
    text.replace(text.find("\"from_bias\":[0.0") + 13, 3, "0.000000000000000000000000000001");
    assets.put("long.json", text);
    EXPECT_EQ(read_nnue_file(assets.path("long.json")), nullptr);
    Storage::set_log_sink(nullptr);
}

// ---- policy network ---------------------------------------------------------------------

TEST(MobilePolicy, RejectsEveryWrongSize) {
    // The two counts differ, so a loader that confused hidden with latent would expect wrong array
    // lengths and refuse even the good file.
    const int H = 2, L = 3;
    // move_bias has one entry for each pair of squares, 90 x 90 = 8100, found at from x 90 + to.
    // Index 8000 in the string case is therefore inside the array, and 8099 entries are one too
    // few.
    const std::vector<BadFile> cases = {
        {"format 0", [](auto& j) { j["format"] = 0; }},
        {"hidden 0", [](auto& j) { j["hidden_count"] = 0; }},
        {"latent 0", [](auto& j) { j["latent_count"] = 0; }},
        {"latent absent", [](auto& j) { j.erase("latent_count"); }},
        {"latent 4 (arrays for 3)", [](auto& j) { j["latent_count"] = 4; }},
        {"embedding_q short", [](auto& j) { j["embedding_q"].erase(0); }},
        {"hidden_bias long", [](auto& j) { j["hidden_bias"].push_back(0); }},
        {"projection_q short", [](auto& j) { j["projection_q"].erase(0); }},
        {"move_embedding_q long", [](auto& j) { j["move_embedding_q"].push_back(0); }},
        {"move_bias 8099", [](auto& j) { j["move_bias"].erase(0); }},
        {"string element", [](auto& j) { j["move_bias"][8000] = "x"; }},
        {"zero projection scale", [](auto& j) { j["projection_scale"] = 0; }},
        {"move embedding scale absent", [](auto& j) { j.erase("move_embedding_scale"); }},
    };
    AssetFolder assets;
    BookAI ai = make_ai(assets);
    assets.put_json("good.json", policy_json(H, L));
    ASSERT_TRUE(ai.load_mobile_policy(assets.path("good.json")));
    EXPECT_EQ(ai.mobile_policy_scale(), 70.0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        nlohmann::json j = policy_json(H, L);
        cases[i].spoil(j);
        const std::string name = "bad" + std::to_string(i) + ".json";
        assets.put_json(name, j);
        EXPECT_FALSE(ai.load_mobile_policy(assets.path(name))) << cases[i].what;
        // As with the value network, a failed load leaves no policy network active, not even the
        // good one loaded just before.
        EXPECT_FALSE(ai.mobile_policy_enabled()) << cases[i].what;
        ASSERT_TRUE(ai.load_mobile_policy(assets.path("good.json")));
    }
}

// ---- cache ------------------------------------------------------------------------------

TEST(ModelCache, SharesParsedFilesAndSeesChanges) {
    AssetFolder assets;
    assets.put_json("n.json", nnue_json(2));
    auto first = read_nnue_file(assets.path("n.json"));
    auto again = read_nnue_file(assets.path("n.json"));
    ASSERT_NE(first, nullptr);
    // Comparing pointers shows that one parsed object is shared; equal contents alone would also
    // pass if the file had been parsed twice.
    EXPECT_EQ(first.get(), again.get());  // parsed once

    nlohmann::json changed = nnue_json(2);
    changed["value_bias"] = 0.25;
    // Going from two hidden units to one means resizing each array that depends on the count, or
    // the loader would refuse the file for its sizes. The file on disk changes in length as well
    // as in content.
    changed["hidden_count"] = 1;
    changed["embedding_q"] = test::filled(1260, 0.0);
    changed["hidden_bias"] = test::filled(1, 0.0);
    changed["value_weights"] = test::filled(1, 0.0);
    changed["from_q"] = test::filled(90, 0.0);
    changed["to_q"] = test::filled(90, 0.0);
    assets.put_json("n.json", changed);
    auto fresh = read_nnue_file(assets.path("n.json"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->hidden_count, 1);
    EXPECT_EQ(fresh->value_bias, 0.25);

    assets.put("n.json", "{");
    // Once the file is damaged the reader gives null and not the last good model, so the cache
    // does not hide a change for the worse.
    EXPECT_EQ(read_nnue_file(assets.path("n.json")), nullptr);
}

// ---- teacher move book ------------------------------------------------------------------

TEST(TeacherBook, ReadOnceAndShared) {
    AssetFolder assets;
    const std::string start =
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
    assets.put_json(
        "teacher_move_book.json",
        {{"positions", {{start, {"h2e2", 5, "b0c2"}}, {"other w - - 0 1", "a0a1"}, {"bad", 7}}}});
    // The book is read only in the course of a successful profile load, so the test needs a valid
    // profile even though it sets nothing.
    assets.put_json("ai_model.json", nlohmann::json::object());
    BookAI ai = make_ai(assets);
    ASSERT_TRUE(ai.load_evaluation_profile());
    // This lookup does not read the file itself; it gives null until something else has loaded the
    // book. A non-null answer therefore proves that the profile load did it.
    auto book = teacher_book_if_loaded(assets.path("teacher_move_book.json"));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->count(start), 1u);
    // Entries that are not strings are dropped and the order of the rest is kept, so the 5
    // vanishes. A plain string counts as a list of one move, and a position whose value is neither
    // gets no entry.
    EXPECT_EQ(book->at(start), (std::vector<std::string>{"h2e2", "b0c2"}));
    EXPECT_EQ(book->at("other w - - 0 1"), (std::vector<std::string>{"a0a1"}));
    EXPECT_EQ(book->count("bad"), 0u);

    // A later change of the file is not read again in this run.
    assets.put_json("teacher_move_book.json", {{"positions", {{start, "c3c4"}}}});
    BookAI later = make_ai(assets);
    ASSERT_TRUE(later.load_evaluation_profile());
    // Even a new AI gets the first book, by pointer. This is the opposite of the network cache
    // above, which follows changes on disk.
    EXPECT_EQ(teacher_book_if_loaded(assets.path("teacher_move_book.json")).get(), book.get());
}

TEST(TeacherBook, UnusableFilesGiveAnEmptyBookThatIsNotRetried) {
    // The last text is sound JSON without any positions; it ends in the same empty book as the
    // damaged ones.
    const std::vector<std::string> texts = {"{\"positions\": [\"h2e2\"]}", "[1]",
                                            "{\"positions\": {\"a\": ", deep_nesting(10000), "{}"};
    for (const std::string& text : texts) {
        // A folder for each text, because the answer for a path is fixed once the book has been
        // asked for.
        AssetFolder assets;
        assets.put("teacher_move_book.json", text);
        auto book = teacher_book(assets.path("teacher_move_book.json"));
        // Failure is an empty book and not null, so a lookup simply finds no moves.
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(book->empty());
        assets.put_json("teacher_move_book.json", {{"positions", {{"x", "a0a1"}}}});
        // The file is valid by now, yet the book is still empty: the failed read counts as the one
        // read of the run.
        EXPECT_TRUE(teacher_book(assets.path("teacher_move_book.json"))->empty());
    }
    AssetFolder none;
    EXPECT_TRUE(teacher_book(none.path("teacher_move_book.json"))->empty());
}

TEST(TeacherBook, ConcurrentFirstLoadSeesOneCompleteBook) {
    AssetFolder assets;
    nlohmann::json positions = nlohmann::json::object();
    // With this many entries parsing takes a while, which gives the threads a real chance to
    // arrive while the first load is still under way.
    for (int i = 0; i < 20000; ++i) positions["p" + std::to_string(i) + " w - - 0 1"] = "a0a1";
    assets.put_json("teacher_move_book.json", {{"positions", positions}});
    const std::string path = assets.path("teacher_move_book.json");
    // A starting gate: the threads spin until it opens, so their calls fall close together and not
    // one by one as each thread is created.
    std::atomic<bool> go{false};
    std::vector<std::shared_ptr<const TeacherBook>> seen(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own slot of a vector sized beforehand, so the slots need no lock, and they are
        // read only after the joins.
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            seen[t] = teacher_book(path);
        });
    }
    go.store(true);
    for (auto& th : threads) th.join();
    for (const auto& b : seen) {
        ASSERT_NE(b, nullptr);
        // One shared object for all eight rules out separate loads by different threads, and the
        // full size rules out a book handed over half filled.
        EXPECT_EQ(b.get(), seen[0].get());
        EXPECT_EQ(b->size(), 20000u);
    }
}

// ---- JSON reading -------------------------------------------------------------------------

TEST(UntrustedJson, NestingLimitIgnoresBracketsInStrings) {
    // The limit is 32 levels: this text is just inside it and the next, one level deeper, comes
    // back as a null value and not as an exception.
    EXPECT_TRUE(parse_untrusted_json(deep_nesting(32)).is_array());
    EXPECT_TRUE(parse_untrusted_json(deep_nesting(33)).is_null());
    // The hundred brackets lie inside a string, so the real depth is 1. The escaped quote after
    // them must not end the string either, or the quote that follows would seem to open a new one.
    EXPECT_TRUE(parse_untrusted_json("{\"k\": \"" + std::string(100, '[') + "\\\"\"}").is_object());
    // Broken syntax gives the same null as excessive depth, so a caller needs only one check,
    // though it cannot tell the two apart.
    EXPECT_TRUE(parse_untrusted_json("{\"k\": 1").is_null());
}

}  // namespace
}  // namespace xq
