/*
 * Filters a puzzle catalogue by a typed query and derives the list captions, the selection and the
 * detail texts from it. The constructor prepares one search text per puzzle, parallel to the
 * catalogue; each query change then rebuilds the entries and resets the selection. Detail texts
 * and the start copy read the catalogue through that selection, so they guard against -1 first.
 */
#include "endgames/endgame_panel_model.h"

#include "endgames/endgame_data.h"

namespace xq {

namespace {

using endgame_text::text_member;

}  // namespace

EndgamePanelModel::EndgamePanelModel(std::vector<Json> catalogue)
    : _catalogue(std::move(catalogue)) {
    _search_texts.reserve(_catalogue.size());
    for (std::size_t i = 0; i < _catalogue.size(); ++i) {
        const Json& p = _catalogue[i];
        // The number is one-based and unpadded, and matching is by substring: "12" finds puzzle 12
        // but also 112 and 120.
        _search_texts.push_back(endgame_text::lower(std::to_string(i + 1) + " " +
                                                    text_member(p, "title") + " " +
                                                    text_member(p, "category")));
    }
    _rebuild();
}

void EndgamePanelModel::open() {
    if (_selected < 0 && !_catalogue.empty()) _selected = 0;
}

void EndgamePanelModel::set_search_text(const std::string& text) {
    _query_text = text;
    _rebuild();
}

void EndgamePanelModel::_rebuild() {
    const std::string query = endgame_text::lower(endgame_text::trim(_query_text));
    _entries.clear();
    for (std::size_t i = 0; i < _catalogue.size(); ++i) {
        if (!query.empty() && _search_texts[i].find(query) == std::string::npos) continue;
        const Json& p = _catalogue[i];
        _entries.push_back({i, endgame_text::two_digit(i + 1) + "  " + text_member(p, "title") +
                                   "\n" + text_member(p, "category")});
    }
    // An earlier choice is dropped even if it still matches; the first match takes its place.
    _selected = _entries.empty() ? -1 : static_cast<long>(_entries.front().index);
}

void EndgamePanelModel::select(std::size_t index) {
    // Takes a catalogue index (Entry::index), not a row of the filtered list; one out of range
    // leaves the selection alone.
    if (index < _catalogue.size()) _selected = static_cast<long>(index);
}

std::string EndgamePanelModel::detail_title() const {
    if (_selected < 0) return "未找到残局";
    const auto i = static_cast<std::size_t>(_selected);
    return endgame_text::two_digit(i + 1) + " · " + text_member(_catalogue[i], "title");
}

std::string EndgamePanelModel::detail_category() const {
    if (_selected < 0) return "";
    return text_member(_catalogue[static_cast<std::size_t>(_selected)], "category");
}

std::string EndgamePanelModel::detail_description() const {
    if (_selected < 0) return "请尝试输入序号或残局名称。";
    return text_member(_catalogue[static_cast<std::size_t>(_selected)], "description");
}

std::optional<nlohmann::json> EndgamePanelModel::start() const {
    if (_selected < 0) return std::nullopt;
    return _catalogue[static_cast<std::size_t>(_selected)];
}

}  // namespace xq
