// The sound service over a fake back end and a real store in a temporary folder: the three
// saved settings, clamping, the decibel rule, looping music and the no-op rules.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/storage.h"
#include "platform/fake_audio_backend.h"

namespace xq {
namespace {

// Storage is static and shared by the whole process, so each test points it at a folder of its
// own. The back end is a fixture member, which means it outlives any Sound made as a local
// variable in a test body.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "xq-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Storage::set_data_dir(dir.string());
        Storage::set_log_sink([](const std::string&) {});
        // The baseline is taken here because the store's counter is not reset between tests.
        _writes_before = Storage::write_count();
    }
    void TearDown() override {
        Storage::set_log_sink(nullptr);
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Writes save.json directly and makes Storage read it afresh.
    void put_save(const std::string& json) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the next line makes Storage read it.
        std::ofstream(dir / "save.json", std::ios::binary) << json;
        Storage::set_data_dir(dir.string());
    }
    // What a fresh run would read from disk.
    Storage::Json reread(const std::string& key) {
        // Setting the same folder again drops the cached values, so the result proves what reached
        // the disk and not just what is in memory.
        Storage::set_data_dir(dir.string());
        return Storage::get_value(key);
    }

    // File writes since the test began (the store counts for the whole run).
    int writes() const { return Storage::write_count() - _writes_before; }

    std::filesystem::path dir;
    FakeAudioBackend backend;

  private:
    int _writes_before = 0;
};

TEST_F(SoundTest, DefaultsStartTheMusicAtOnceAtMinus12Db) {
    // The constructor alone loads the settings, sets the volume and starts the music; no other
    // call is made before the checks. The default 0.7 gives -40 + 40 * 0.7 = -12 dB.
    Sound sound(backend, "/pkg/assets");
    EXPECT_TRUE(sound.sfx_enabled());
    EXPECT_TRUE(sound.bgm_enabled());
    EXPECT_DOUBLE_EQ(sound.bgm_volume(), 0.7);
    EXPECT_DOUBLE_EQ(backend.last_db, -12.0);
    EXPECT_EQ(backend.music_starts, 1);
    EXPECT_TRUE(backend.music_playing());
    EXPECT_EQ(backend.effect_path, "/pkg/assets/audio/白象棋.wav");
    EXPECT_EQ(backend.music_path, "/pkg/assets/music/中国风古筝弹奏优美宁静背景配乐.mp3");
    EXPECT_EQ(writes(), 0);  // reading settings never writes
}

TEST_F(SoundTest, StoredVolumeIsClampedOnLoad) {
    struct Case {
        const char* stored;
        double volume;
    };
    // The texts are pasted into the file as raw JSON. Numbers out of range move to the nearest
    // limit, but a string, a boolean or null falls back to the default 0.7, so true is not read as
    // 1.
    const Case cases[] = {
        {"1.7", 1.0}, {"-0.2", 0.0},     {"0.35", 0.35}, {"0", 0.0},
        {"1", 1.0},   {"\"loud\"", 0.7}, {"true", 0.7},  {"null", 0.7},
    };
    for (const auto& c : cases) {
        put_save(std::string("{\"bgm_volume\": ") + c.stored + "}");
        // A new back end for each row makes sure last_db was set by this row's Sound and is not
        // left over from the one before.
        FakeAudioBackend b;
        Sound sound(b, "a");
        EXPECT_DOUBLE_EQ(sound.bgm_volume(), c.volume) << c.stored;
        EXPECT_DOUBLE_EQ(b.last_db, Sound::volume_to_db(c.volume)) << c.stored;
    }
}

TEST_F(SoundTest, StoredSwitchesAreReadAndWrongTypesFallBack) {
    put_save(R"({"sfx_enabled": false, "bgm_enabled": false})");
    {
        // The inner block destroys this Sound before the save file is replaced, so the second one
        // starts from the new settings with no older service still alive.
        Sound sound(backend, "a");
        EXPECT_FALSE(sound.sfx_enabled());
        EXPECT_FALSE(sound.bgm_enabled());
        EXPECT_EQ(backend.music_starts, 0);  // music off: nothing starts
    }
    // 0 and "no" look like "off" but are not JSON booleans, so both switches take their default,
    // true.
    put_save(R"({"sfx_enabled": 0, "bgm_enabled": "no"})");
    FakeAudioBackend b;
    Sound sound(b, "a");
    EXPECT_TRUE(sound.sfx_enabled());
    EXPECT_TRUE(sound.bgm_enabled());
}

TEST_F(SoundTest, DecibelRule) {
    // The rule is linear, -40 + 40 * volume, after clamping to 0..1. So 0.5 gives -20, 1.5 counts
    // as 1.0 and gives 0, and -3.0 counts as 0.0 and gives -40.
    const std::pair<double, double> cases[] = {
        {1.0, 0.0}, {0.7, -12.0}, {0.0, -40.0}, {0.5, -20.0}, {1.5, 0.0}, {-3.0, -40.0},
    };
    for (auto [volume, db] : cases) EXPECT_NEAR(Sound::volume_to_db(volume), db, 1e-9) << volume;
    // An amplitude ratio is 10 to the power db / 20, so -20 dB becomes 0.1.
    EXPECT_NEAR(db_to_linear(-20.0), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(db_to_linear(0.0), 1.0);
}

TEST_F(SoundTest, VolumeChangesWithinAThousandthChangeNothing) {
    Sound sound(backend, "a");
    std::vector<double> events;
    sound.connect_bgm_volume_changed([&](double v) { events.push_back(v); });
    // The constructor has already set the volume, so later calls are compared with this count and
    // not with zero.
    const int sets = backend.volume_sets;
    // Each value is measured against the volume in force, which stays 0.7 because none is
    // accepted. 0.6991 and 0.7009 are 0.0018 apart, but each is just 0.0009 from 0.7.
    for (double v : {0.7, 0.7005, 0.6991, 0.7009}) sound.set_bgm_volume(v);  // 70 -> 70.05...
    // NaN compares false with every number, so a range check alone may let it through. It has to
    // be ignored like a tiny change, or it would end up in the settings.
    sound.set_bgm_volume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(sound.bgm_volume(), 0.7);
    EXPECT_EQ(writes(), 0);
    EXPECT_FALSE(Storage::has_key("bgm_volume"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backend.volume_sets, sets);
}

TEST_F(SoundTest, VolumeChangeIsClampedAppliedStoredAndAnnounced) {
    Sound sound(backend, "a");
    std::vector<double> events;
    sound.connect_bgm_volume_changed([&](double v) { events.push_back(v); });
    sound.set_bgm_volume(0.25);
    EXPECT_DOUBLE_EQ(backend.last_db, -30.0);
    sound.set_bgm_volume(3.0);
    EXPECT_DOUBLE_EQ(backend.last_db, 0.0);
    sound.set_bgm_volume(1.2);  // clamps to the current 1.0: no change
    // Listeners receive the clamped value, 1.0 and not 3.0. The third call clamps first and
    // compares afterwards, so it adds neither an event nor a write.
    EXPECT_EQ(events, (std::vector<double>{0.25, 1.0}));
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(reread("bgm_volume"), Storage::Json(1.0));
}

TEST_F(SoundTest, SwitchesStoreAndAnnounceOnlyRealChanges) {
    Sound sound(backend, "a");
    std::vector<std::string> events;
    sound.connect_sfx_toggled([&](bool on) { events.push_back(on ? "sfx on" : "sfx off"); });
    sound.connect_bgm_toggled([&](bool on) { events.push_back(on ? "bgm on" : "bgm off"); });
    sound.set_sfx(true);  // already on
    sound.set_bgm(true);
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(events.empty());

    sound.set_sfx(false);
    sound.set_bgm(false);
    EXPECT_EQ(events, (std::vector<std::string>{"sfx off", "bgm off"}));
    EXPECT_EQ(writes(), 2);
    EXPECT_FALSE(backend.music_playing());
    EXPECT_EQ(reread("sfx_enabled"), Storage::Json(false));
    EXPECT_EQ(reread("bgm_enabled"), Storage::Json(false));
}

TEST_F(SoundTest, MusicLoopsOnlyWhileEnabledAndRestartsFromTheBeginning) {
    Sound sound(backend, "a");
    // The fake reports the end of the track to the service, whose handler starts it again; the
    // count goes from the constructor's 1 to 2.
    backend.finish_music();  // end of the track: plays again
    EXPECT_EQ(backend.music_starts, 2);
    EXPECT_TRUE(backend.music_playing());

    sound.set_bgm(false);
    EXPECT_EQ(backend.music_stops, 1);
    // A stop and an end notice can cross, so the handler must look at the switch before
    // restarting, or music would come back after being turned off.
    backend.finish_music();  // a late end notice after switching off
    EXPECT_EQ(backend.music_starts, 2);
    EXPECT_FALSE(backend.music_playing());

    sound.set_bgm(true);  // a fresh start from the top
    EXPECT_EQ(backend.music_starts, 3);
    EXPECT_TRUE(backend.music_playing());
}

TEST_F(SoundTest, QuickMovesRestartTheSoundInsteadOfLayering) {
    Sound sound(backend, "a");
    sound.play_move();
    // The first call finds nothing sounding and stops nothing; this one stops the running effect
    // before starting it anew, hence two starts but one stop.
    sound.play_move();  // the first is still sounding
    EXPECT_EQ(backend.effect_starts, 2);
    EXPECT_EQ(backend.effect_stops, 1);
    backend.finish_effect();
    sound.play_move();  // nothing to stop this time
    EXPECT_EQ(backend.effect_starts, 3);
    EXPECT_EQ(backend.effect_stops, 1);

    sound.set_sfx(false);
    sound.play_move();
    EXPECT_EQ(backend.effect_starts, 3);
}

TEST_F(SoundTest, MissingFilesMeanSilenceNotFailure) {
    // These must be set before the Sound is built, since its constructor already tries to start
    // the music.
    backend.effect_loads = false;
    backend.music_loads = false;
    Sound sound(backend, "/nowhere");
    sound.play_move();
    // Switching off and on gives the music another chance to start, and the count must still stay
    // at zero.
    sound.set_bgm(false);
    sound.set_bgm(true);
    sound.set_bgm_volume(0.1);
    EXPECT_EQ(backend.effect_starts, 0);
    EXPECT_EQ(backend.music_starts, 0);
    EXPECT_FALSE(backend.music_playing());
    // The settings still work and are kept.
    EXPECT_EQ(reread("bgm_volume"), Storage::Json(0.1));
}

TEST_F(SoundTest, ListenersMayDisconnectWhileBeingCalled) {
    Sound sound(backend, "a");
    int a = 0, b = 0;
    // The first listener captures this variable by reference before the second id exists. It is
    // filled in before any event fires, so the listener sees the real id.
    Sound::ListenerId ib = 0;
    sound.connect_sfx_toggled([&](bool) {
        ++a;
        sound.disconnect(ib);
    });
    ib = sound.connect_sfx_toggled([&](bool) { ++b; });
    // The first listener removes the second during this very round, and the second must be skipped
    // at once, not just from the next change on.
    sound.set_sfx(false);
    sound.set_sfx(true);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

TEST_F(SoundTest, DestroyedServiceIgnoresLateTrackEnds) {
    {
        Sound sound(backend, "a");
        Sound::set_global(&sound);
        EXPECT_EQ(Sound::global(), &sound);
    }
    // Destroying the registered service clears the global pointer, so nobody is left with a
    // dangling one.
    EXPECT_EQ(Sound::global(), nullptr);
    backend.finish_music();  // the handler was removed with the service
    EXPECT_EQ(backend.music_starts, 1);
}

}  // namespace
}  // namespace xq
