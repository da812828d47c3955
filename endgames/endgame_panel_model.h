#pragma once
// EndgamePanelModel: the compact puzzle picker's logic. A search over catalogue number,
// title and category (no delay, the list is short to scan), the list captions, the
// selected puzzle's detail texts and the start button's state. It spends nothing and
// records nothing: the host receives the chosen puzzle and decides.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace xq {

class EndgamePanelModel {
  public:
    using Json = nlohmann::json;

    struct Entry {
        std::size_t index = 0;  // catalogue index
        std::string caption;    // "%02d  <title>\n<category>"
    };

    explicit EndgamePanelModel(std::vector<Json> catalogue);

    // Showing the panel: selects the first puzzle when nothing is selected yet.
    void open();
    void set_search_text(const std::string& text);
    void select(std::size_t index);

    const std::vector<Entry>& entries() const { return _entries; }
    // The selected catalogue index, or -1.
    long selected() const { return _selected; }
    std::string detail_title() const;     // "%02d · <title>", or "未找到残局"
    std::string detail_category() const;  // "" with nothing selected
    std::string detail_description() const;  // "请尝试输入序号或残局名称。" with nothing selected
    bool start_enabled() const { return _selected >= 0; }
    // The start button: a copy of the selected puzzle, or nothing.
    std::optional<Json> start() const;

  private:
    void _rebuild();

    std::vector<Json> _catalogue;
    std::vector<std::string> _search_texts;
    std::string _query_text;
    std::vector<Entry> _entries;
    long _selected = -1;
};

}  // namespace xq
