#include "fgen/api/calibration/cal_data_stream.h"

#include "fgen/api/calibration/cal_files.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t FLAG_OFFSET = sizeof(s32);
constexpr size_t HEAD_SIZE = FLAG_OFFSET + 1;

/// What a node must agree in to be found.
enum Test : unsigned {
    ANY_NODE = 0,
    VALUE = 1 << 0,
    SEEK = 1 << 1, ///< its seek type is R_INC
    VPEAK = 1 << 2,
    BAND = 1 << 3, ///< amplitude band and load
    NO_NODE = 1 << 4,
};

struct LookupRule {
    CalLookup kind;
    unsigned forResult;
    unsigned forBounds;
};

// clang-format off
constexpr LookupRule LOOKUP_RULES[] = {
    {CalLookup::Offset,       SEEK | VPEAK | BAND,  NO_NODE},
    {CalLookup::Ac,           SEEK | VPEAK | VALUE, VPEAK | VALUE},
    {CalLookup::LowFlat,      SEEK | BAND | VALUE,  SEEK | BAND | VALUE},
    {CalLookup::HighFlat,     SEEK | BAND | VALUE,  SEEK | BAND | VALUE},
    {CalLookup::InnerLoad,    SEEK | BAND,          NO_NODE},
    {CalLookup::SquAmpl,      SEEK | VPEAK | VALUE, VPEAK | VALUE},
    {CalLookup::SquEdge,      VALUE,                NO_NODE},
    {CalLookup::OffsetZero,   SEEK | VALUE,         NO_NODE},
    {CalLookup::First,        ANY_NODE,             NO_NODE},
    {CalLookup::SinDiff,      SEEK | VPEAK | VALUE, VPEAK | VALUE},
    {CalLookup::SquDiffAmpl,  SEEK | VPEAK | VALUE, VPEAK | VALUE},
    {CalLookup::HighFlatDiff, SEEK | BAND | VALUE,  SEEK | BAND | VALUE},
    {CalLookup::LowFlatDiff,  SEEK | BAND | VALUE,  SEEK | BAND | VALUE},
    {CalLookup::HbwAmpl,      SEEK | VPEAK,         NO_NODE},
    {CalLookup::HbwFlat,      SEEK | BAND | VALUE,  SEEK | BAND | VALUE},
    {CalLookup::DiffOffset,   SEEK | VPEAK | VALUE, VPEAK | VALUE},
    {CalLookup::HbwOffset,    SEEK | VPEAK,         NO_NODE},
    {CalLookup::SquEdgeDiff,  VALUE,                NO_NODE},
};
// clang-format on

LookupRule ruleOf(CalLookup kind) {
    const auto* rule = std::ranges::find(LOOKUP_RULES, kind, &LookupRule::kind);
    return rule != std::end(LOOKUP_RULES) ? *rule : LookupRule{kind, NO_NODE, NO_NODE};
}

/// A range excludes its start and includes its end. A bound that is not a number holds no value.
bool holds(const TCalDataNode& node, f64 value) {
    return value <= node.f64CalHighVal && value > node.f64CalLowVal;
}

const TCalDataNode* findNode(std::span<const TCalDataNode> nodes, unsigned tests, f64 value, CalKeys keys) {
    if (tests & NO_NODE)
        return nullptr;
    for (const TCalDataNode& node : nodes) {
        if ((!(tests & VALUE) || holds(node, value)) && (!(tests & SEEK) || node.emCalSeekType == R_INC) &&
            (!(tests & VPEAK) || node.emCalVpeak == keys.vpeak) &&
            (!(tests & BAND) || (node.emCalAmpl == keys.ampl && node.emCalLoad == keys.load)))
            return &node;
    }
    return nullptr;
}

/// A coefficient that is not finite would become no register code.
bool hasFiniteCoefficients(const TCalDataNode& node) {
    return std::isfinite(node.f64CalK) && std::isfinite(node.f64CalB);
}

bool readTable(const platform::InputFile& file, bool& calibrated, std::vector<TCalDataNode>& nodes) {
    std::array<std::byte, HEAD_SIZE> head{};
    if (!file.readExactly(0, head))
        return false;
    s32 storedCount = 0;
    std::memcpy(&storedCount, head.data(), sizeof storedCount);
    const auto count = static_cast<size_t>(std::max(storedCount, 0));
    // Bytes after the counted ranges are not read.
    if (file.size() < HEAD_SIZE + count * sizeof(TCalDataNode))
        return false;

    calibrated = std::to_integer<int>(head[FLAG_OFFSET]) & 1;
    nodes.resize(count);
    return file.readExactly(HEAD_SIZE, std::as_writable_bytes(std::span(nodes))) &&
           std::ranges::all_of(nodes, hasFiniteCoefficients);
}

} // namespace

bool CCalDataStream::load(const std::string& path) {
    const platform::InputFile file(path);
    if (!file)
        return false;
    if (readTable(file, m_stCalDataArray.bCalState, m_stCalDataArray.nodes))
        return true;
    calfile::reportDamaged(path);
    reset();
    return false;
}

bool CCalDataStream::save(const std::string& path) const {
    const auto nodes = std::as_bytes(std::span(m_stCalDataArray.nodes));
    const auto count = static_cast<s32>(m_stCalDataArray.nodes.size());

    std::vector<std::byte> image(HEAD_SIZE + nodes.size());
    std::memcpy(image.data(), &count, sizeof count);
    image[FLAG_OFFSET] = std::byte{m_stCalDataArray.bCalState};
    std::ranges::copy(nodes, image.begin() + HEAD_SIZE);
    return calfile::write(path, image);
}

void CCalDataStream::add(s32 id, s64 low, s64 high, TCalIncludeSeekType seek, CalKeys keys) {
    const TCalDataNode node{.s32CalRangeID = id,
                            .emCalSeekType = seek,
                            .f64CalLowVal = static_cast<f64>(low),
                            .f64CalHighVal = static_cast<f64>(high),
                            .emCalVpeak = keys.vpeak,
                            .emCalAmpl = keys.ampl,
                            .emCalLoad = keys.load};
    auto& nodes = m_stCalDataArray.nodes;
    if (const auto known = std::ranges::find(nodes, id, &TCalDataNode::s32CalRangeID); known != nodes.end())
        *known = node;
    else
        nodes.push_back(node);
}

void CCalDataStream::update(s32 id, f64 k, f64 b) {
    auto& nodes = m_stCalDataArray.nodes;
    if (const auto node = std::ranges::find(nodes, id, &TCalDataNode::s32CalRangeID); node != nodes.end()) {
        node->f64CalK = k;
        node->f64CalB = b;
    }
}

const TCalDataNode* CCalDataStream::getCalResult(CalLookup kind, f64 value, CalKeys keys) const {
    return findNode(m_stCalDataArray.nodes, ruleOf(kind).forResult, value, keys);
}

const TCalDataNode* CCalDataStream::getCalStartEnd(CalLookup kind, f64 value, CalKeys keys) const {
    return findNode(m_stCalDataArray.nodes, ruleOf(kind).forBounds, value, keys);
}

f64 CCalDataStream::getIndexResult(s64 position) const {
    const auto& nodes = m_stCalDataArray.nodes;
    return position >= 0 && position < std::ssize(nodes) ? nodes[static_cast<size_t>(position)].f64CalK : 1.0;
}
