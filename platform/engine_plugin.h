#pragma once
// The engine plugin of mobile builds, seen from C++. On Android the engine runs inside a
// native plugin registered under a name, or behind a static bridge class of the app's own
// package; the client looks both up through an EnginePluginHost each time it needs them.
// Desktop builds have no plugin at all (NoEnginePlugins); tests drive scripted fakes.
//
// Plugin calls answer with loosely typed values (a boolean, an integer, a text...), so a
// PluginValue keeps the exact type the plugin chose: the client accepts `true` and `1`
// as "queued" but not the text "1".
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace xq {

struct PluginValue {
    std::variant<std::monostate, bool, std::int64_t, double, std::string> value;

    PluginValue() = default;
    PluginValue(bool b) : value(b) {}
    PluginValue(int i) : value(std::int64_t{i}) {}
    PluginValue(std::int64_t i) : value(i) {}
    PluginValue(double d) : value(d) {}
    PluginValue(const char* s) : value(std::string(s)) {}
    PluginValue(std::string s) : value(std::move(s)) {}

    // The name of the value's type: "null", "bool", "int", "float" or "string".
    std::string type_name() const {
        static constexpr const char* NAMES[] = {"null", "bool", "int", "float", "string"};
        return NAMES[value.index()];
    }
    // The value written out as text, for diagnostics.
    std::string to_text() const {
        switch (value.index()) {
            case 1:
                return std::get<bool>(value) ? "true" : "false";
            case 2:
                return std::to_string(std::get<std::int64_t>(value));
            case 3:
                return std::to_string(std::get<double>(value));
            case 4:
                return std::get<std::string>(value);
            default:
                return "null";
        }
    }
    // True for a boolean true or the integer 1, false for anything else.
    bool is_true_or_one() const {
        if (auto* b = std::get_if<bool>(&value)) return *b;
        if (auto* i = std::get_if<std::int64_t>(&value)) return *i == 1;
        return false;
    }
};

// The calls an engine plugin offers. All are made on the main thread.
class EnginePlugin {
  public:
    virtual ~EnginePlugin() = default;
    // Queues an analysis; true or 1 when queued.
    virtual PluginValue request_analysis(const std::string& position, int time_ms, int threads,
                                         int multipv, std::int64_t request_id) = 0;
    // "" while nothing is ready, else the JSON text of one result record.
    virtual std::string poll_analysis_result() = 0;
    virtual void cancel_analysis(std::int64_t request_id) = 0;
    virtual std::string get_error_log() = 0;
    virtual std::string get_engine_backend() = 0;
    virtual PluginValue is_sandbox_environment() = 0;
    // Asked of the static bridge only: whether the plugin instance behind it is ready.
    virtual PluginValue is_ready() { return true; }
};

// Looks plugins up by name, as the platform registers them.
class EnginePluginHost {
  public:
    virtual ~EnginePluginHost() = default;
    // The plugin registered under `name`, or nullptr.
    virtual EnginePlugin* find_plugin(std::string_view name) = 0;
    // The static bridge class of the app package, or nullptr when the class does not exist.
    virtual EnginePlugin* static_bridge() = 0;
};

// Desktop: nothing is ever registered.
class NoEnginePlugins : public EnginePluginHost {
  public:
    EnginePlugin* find_plugin(std::string_view) override { return nullptr; }
    EnginePlugin* static_bridge() override { return nullptr; }
};

}  // namespace xq
