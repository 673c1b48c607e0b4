/*
 * Presents decoded registers as a two-level tree, registers on top and their bit fields below, and
 * tracks which of them the last change altered. New values enter through setRegisters(), which
 * compares them with the held ones, updates the marks and tells the views. The views then call
 * data(), which works out text, font and background on demand from the values, the changed sets
 * and the fading sets. The tree is encoded in the internal id of each index, which registerOf()
 * and fieldOf() decode for the other methods. Texts are translated when asked for, so a change of
 * language only has to announce that they changed.
 */
#include "ui/registers/registermodel.h"

#include "ui/theme/colours.h"
#include "config/fieldtable.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <utility>

namespace zr::ui {

namespace {

// A field row's internal id is its register's row + 1; a register row's is 0.
constexpr quintptr kRegisterRow = 0;

// Passes the length along, because a string_view need not end in a zero byte.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A value in hex as the register values are: as many digits as its bits take, "0x3" for two
// bits, "0xAF" for a byte.
QString hexValue(std::uint64_t value, int bits)
{
    // Digits are the bits divided by four, rounded up: 2 bits give (2 + 3) / 4 = 1, 5 bits give 2
    // and 40 bits give 10. The prefix is added after toUpper(), so its x stays small.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified((bits + 3) / 4, QLatin1Char('0'));
}

// The field table's captions are the chip's English names but for this one, which the
// English interface shows in words of its own.
[[maybe_unused]] constexpr const char* kChineseCaptions[] {QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "手动PID")};

// The index of `key` in `keys`, -1 without it.
template <std::size_t N>
int indexIn(const std::array<config::FieldKey, N>& keys, config::FieldKey key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (keys[i] == key)
            return int(i);
    }
    return -1;
}

// The pipe of an address register, RX_ADDR_P3 -> 3; -1 for another register.
int pipeOfRegister(std::string_view name)
{
    constexpr std::string_view prefix = "RX_ADDR_P";
    // The name must be exactly one character longer than the prefix, which also makes back() the
    // pipe's digit: '3' - '0' is 3.
    return name.size() == prefix.size() + 1 && name.starts_with(prefix) ? name.back() - '0' : -1;
}

// What sets `key` in the form's own words, for the field `field` of `reg`.
QString setByWords(const generator::DecodedRegister& reg, const generator::DecodedField& field, config::FieldKey key)
{
    namespace key_ = config::key;
    // The index counts from 0 and the words from 1, so the first key of the list reads as byte 1.
    if (const int byte = indexIn(key_::txAddrBytes, key); byte >= 0)
        return RegisterModel::tr("TX 地址第 %1 字节").arg(byte + 1);
    if (const int byte = indexIn(key_::rxAddrBytes, key); byte >= 0)
        return RegisterModel::tr("RX 地址第 %1 字节").arg(byte + 1);
    if (key == key_::rxAddr) {
        // Pipes 1 to 5 take their bytes and their selection from the multi-pipe editor.
        if (const int pipe = pipeOfRegister(reg.name); pipe > 0) {
            // A field starting at bit 0 is named after the pipe itself; one that starts higher is
            // named by its bit range, so high 39 and low 8 read Addr[39:8].
            if (field.field->low == 0)
                return QStringLiteral("Pipe%1_Addr[7:0]").arg(pipe);
            return RegisterModel::tr("多通道地址 Addr[%1:%2]").arg(field.field->high).arg(field.field->low);
        }
        const int pipe = field.field->low; // EN_RXADDR's bit n is pipe n
        return pipe == 0 ? RegisterModel::tr("Pipe0（总在接收）") : RegisterModel::tr("Pipe%1 选中").arg(pipe);
    }
    // The mode rule writes the mode codes from the work mode.
    if (key == key_::rxMode || key == key_::txMode)
        return RegisterModel::tr("WorkMode 的规则");
    const std::string_view caption = config::descriptorOf(key).caption;
    // The std::string gives tr() the terminated text it needs and lives until the call is over.
    if (!caption.empty())
        return RegisterModel::tr(std::string(caption).c_str());
    // No control of the form holds it: the preset clicked last or the file opened gave it.
    struct Named {
        config::FieldKey key;
        const char* words;
    };
    static const Named kPresetOnly[] = {
        {key_::whiteInit, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 白化种子")},
        {key_::s2S8Mode, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 编码方式")},
        {key_::bleHeadNum, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 头字节数")},
        {key_::bleHead0, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 头字节 0")},
        {key_::bleHead1, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 头字节 1")},
        {key_::lengthFilterMode, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 长度过滤")},
        {key_::whilteListOffset, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 白名单偏移")},
        {key_::whilteListMatchMode, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 白名单匹配方式")},
        {key_::whilteListLen, QT_TRANSLATE_NOOP("zr::ui::RegisterModel", "预设: 白名单长度")},
    };
    for (const Named& named : kPresetOnly) {
        if (named.key == key)
            return RegisterModel::tr(named.words);
    }
    // A key with neither a caption nor an entry above still gets a word, so the source cell is not
    // left blank for it.
    return RegisterModel::tr("预设");
}

// What sets `field`, in the interface's language: each configuration field that feeds it.
QString sourceText(const generator::DecodedRegister& reg, const generator::DecodedField& field)
{
    QStringList words;
    // Different keys can give the same words, as rxMode and txMode both do, and such words are
    // listed once, in the order of the sources. A field without sources yields an empty text.
    for (const config::FieldKey key : field.field->sources) {
        const QString said = setByWords(reg, field, key);
        if (!words.contains(said))
            words << said;
    }
    return words.join(RegisterModel::tr("、"));
}

} // namespace

RegisterModel::RegisterModel(QObject* parent) : QAbstractItemModel(parent) {}

bool RegisterModel::setRegisters(std::vector<generator::DecodedRegister> registers, Marks marks)
{
    // A different count means a different set of rows, which needs a model reset; the first fill
    // of an empty model comes this way. With an equal count the rows are paired by position below,
    // so the caller must pass the same registers and fields in the same order.
    if (m_registers.size() != registers.size()) {
        beginResetModel();
        m_registers = std::move(registers);
        m_changedRegisters.clear();
        m_changedFields.clear();
        // At 0 isFading() answers false whatever the fading sets hold, so they need no clearing.
        m_fading = 0;
        endResetModel();
        return false;
    }
    std::set<int> changedRegisters;
    std::set<std::pair<int, int>> changedFields;
    for (std::size_t r = 0; r < registers.size(); ++r) {
        // Fields are looked at only under a register whose value differs.
        if (registers[r].value == m_registers[r].value)
            continue;
        changedRegisters.insert(int(r));
        for (std::size_t f = 0; f < registers[r].fields.size(); ++f) {
            if (registers[r].fields[f].value != m_registers[r].fields[f].value)
                changedFields.insert({int(r), int(f)});
        }
    }
    // Replaced after the comparison, which still needed the old values.
    m_registers = std::move(registers);
    bool replaced = false;
    if (marks == Marks::Add) {
        // Adding joins the new marks to the old and starts no fade. With equal values it adds
        // nothing, which lets a caller pass the same registers again without losing marks.
        m_changedRegisters.merge(changedRegisters);
        m_changedFields.merge(changedFields);
    } else if (!changedRegisters.empty()) {
        // The old marks move to the fading sets and the new ones take their place. With registers
        // 2 and 5 marked and a change to 5 alone, 5 is marked, 2 and 5 are fading, and data()
        // draws 5 at full strength because it tests the changed set first.
        m_fadingRegisters = std::exchange(m_changedRegisters, std::move(changedRegisters));
        m_fadingFields = std::exchange(m_changedFields, std::move(changedFields));
        replaced = !m_fadingRegisters.empty();
        // Starts at full strength, so the old marks do not blink out before the caller's animation
        // makes its first step. Without old marks there is nothing to fade.
        m_fading = replaced ? 1 : 0;
    }
    // Sent even when no value differs. The structure is the same here, so the views keep their
    // selection and expanded rows.
    emitAllChanged();
    return replaced;
}

void RegisterModel::setFading(qreal strength)
{
    // Called for each step of the animation; the views must be told, since the background colour
    // is computed from this value.
    m_fading = strength;
    emitAllChanged();
}

void RegisterModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    emitAllChanged();
}

void RegisterModel::emitAllChanged()
{
    // Without rows there is no valid last index to report.
    if (!m_registers.empty()) {
        // The structure stays; every value and mark may have moved.
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        // One dataChanged covers siblings under a single parent, so the fields of each register
        // need a signal of their own.
        for (int r = 0; r < rowCount(); ++r) {
            const QModelIndex parentRow = index(r, 0);
            emit dataChanged(index(0, 0, parentRow), index(rowCount(parentRow) - 1, ColumnCount - 1, parentRow));
        }
    }
}

int RegisterModel::registerOf(const QModelIndex& index)
{
    if (!index.isValid())
        return -1;
    // For field 4 of register 7 the id is 8, so this gives 7, while fieldOf() gives the row, 4.
    // For a register row the row is already the answer.
    return index.internalId() == kRegisterRow ? index.row() : int(index.internalId() - 1);
}

int RegisterModel::fieldOf(const QModelIndex& index)
{
    return index.isValid() && index.internalId() != kRegisterRow ? index.row() : -1;
}

const config::FieldKey* RegisterModel::sourceOf(const QModelIndex& index) const
{
    const int reg = registerOf(index);
    const int field = fieldOf(index);
    if (reg < 0 || field < 0)
        return nullptr;
    const auto& sources = m_registers[std::size_t(reg)].fields[std::size_t(field)].field->sources;
    // Where several configuration fields feed this one, the first stands for them all.
    return sources.empty() ? nullptr : &sources.front();
}

QString RegisterModel::copyText(const QModelIndexList& rows) const
{
    // A set, so a register chosen through several of its rows appears once, and the lines come out
    // in the model's order rather than the order of selection.
    std::set<int> chosen;
    for (const QModelIndex& row : rows) {
        // A field row counts as its register, so choosing a single field copies the whole
        // register.
        if (registerOf(row) >= 0)
            chosen.insert(registerOf(row));
    }
    QStringList lines;
    for (int r : chosen) {
        const generator::DecodedRegister& reg = m_registers[std::size_t(r)];
        QStringList fields;
        for (const generator::DecodedField& field : reg.fields) {
            if (!field.field->isReserved())
                fields << qText(field.name) + QLatin1Char('=') + hexValue(field.value, field.field->width());
        }
        // The four texts go to one arg() call, which fills the places in a single pass and does
        // not search the inserted texts for place markers.
        lines << QStringLiteral("%1[%2] = %3  %4")
                     .arg(qText(reg.name), hexValue(std::uint64_t(reg.address), 8),
                          QString::fromStdString(reg.hexText()), fields.join(QLatin1Char(' ')));
    }
    // The last line is ended too, but an empty choice gives an empty string, which a caller can
    // test for.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QModelIndex RegisterModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount() answers 0 below a field or a column other than the first, so this check also
    // refuses indexes there.
    if (column < 0 || column >= ColumnCount || row < 0 || row >= rowCount(parent))
        return {};
    // The 1 is added so that the fields of register 0 get id 1 and are not taken for register
    // rows.
    return parent.isValid() ? createIndex(row, column, quintptr(parent.row() + 1)) : createIndex(row, column, kRegisterRow);
}

QModelIndex RegisterModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kRegisterRow)
        return {};
    // Takes the 1 off again. The parent is given in column 0, the one column rowCount() lets have
    // children.
    return createIndex(int(child.internalId() - 1), 0, kRegisterRow);
}

int RegisterModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_registers.size());
    // Fields are leaves, and Qt expects children under the first column only.
    if (parent.internalId() != kRegisterRow || parent.column() != 0 || parent.row() >= int(m_registers.size()))
        return 0;
    return int(m_registers[std::size_t(parent.row())].fields.size());
}

int RegisterModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const
{
    const int r = registerOf(index);
    // Covers the -1 of an invalid index as well as a row beyond the registers now held.
    if (r < 0 || r >= int(m_registers.size()))
        return {};
    const generator::DecodedRegister& reg = m_registers[std::size_t(r)];
    const int f = fieldOf(index);
    // The cast to int matters: f is -1 for a register row and has to pass, whereas against an
    // unsigned size it would count as a huge number.
    if (f >= int(reg.fields.size()))
        return {};
    const bool changed = f < 0 ? isChanged(r) : isChanged(r, f);
    switch (role) {
    case ChangedRole: return changed;
    case Qt::FontRole: {
        // Bold is kept to the cells that show the value; the name, address and source stay plain
        // even in a changed row.
        if (!changed || (index.column() != ValueColumn && index.column() != BinaryColumn))
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::BackgroundRole: {
        // Tested before the fading set, as a row changed twice in a row is in both.
        if (changed)
            return QColor(kSuccessNoticeColour);
        if (!isFading(r, f))
            return {};
        QColor faded(kSuccessNoticeColour);
        // The strength becomes the opacity, so at 0.5 the view's own background shows half
        // through.
        faded.setAlphaF(float(m_fading));
        return faded;
    }
    case Qt::AccessibleTextRole: {
        // A screen reader speaks each cell with its column, an empty one too.
        const QString column = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        // Asks this same function for the shown text, so speech and display cannot drift apart.
        // The source cell of a register row, for example, is empty and is spoken as having none.
        const QString shown = data(index, Qt::DisplayRole).toString();
        return shown.isEmpty() ? tr("%1: 无").arg(column) : tr("%1: %2").arg(column, shown);
    }
    // The text roles end here; the display text is chosen below, by level and then by column.
    case Qt::DisplayRole: break;
    default: return {};
    }
    if (f < 0) {
        switch (index.column()) {
        case NameColumn: return qText(reg.name);
        case AddressColumn: return hexValue(std::uint64_t(reg.address), 8);
        case ValueColumn: return QString::fromStdString(reg.hexText());
        case BinaryColumn: return QString::fromStdString(reg.binaryText());
        // A register has no single source, so that cell stays empty; the sources stand on its
        // fields.
        default: return {};
        }
    }
    const generator::DecodedField& field = reg.fields[std::size_t(f)];
    switch (index.column()) {
    case NameColumn: return qText(field.name);
    // The address column holds the field's bit positions on this level. The binary column falls to
    // the default and stays empty.
    case AddressColumn: return QString::fromStdString(field.bits);
    case ValueColumn: return hexValue(field.value, field.field->width());
    case SourceColumn: return sourceText(reg, field);
    default: return {};
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and the vertical header get nothing. The horizontal names are also what data()
    // puts before each spoken cell.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return tr("寄存器 / 位域");
    case AddressColumn: return tr("地址 / 位");
    case ValueColumn: return tr("值");
    case BinaryColumn: return tr("二进制");
    case SourceColumn: return tr("设置来源");
    default: return {};
    }
}

} // namespace zr::ui
