/*
 * Turns problems found in a configuration, a register header or a register dump into translated
 * sentences for the user. A problem carries an id, text arguments and nested problems: the id
 * picks a source pattern with numbered places, the pattern is translated, and only then are the
 * values put in. Nested problems are worded first by the same method, so one sentence can be built
 * from several translated pieces. Around this, a file problem gains its line and field in front, a
 * list of them gains the file name on each line, and a file report becomes either the reason the
 * file was not read or those lines joined.
 */
#include "ui/common/problemwords.h"

namespace zr::ui {

namespace {

using config::ProblemId;

// `pattern` with %1 ... %9 replaced in one pass, so that a value holding "%2" stays as it is.
QString substituted(const QString& pattern, const QStringList& values)
{
    QString text;
    // This sets aside room for the pattern only; the text still grows when the values are longer
    // than their places.
    text.reserve(pattern.size());
    // The loop walks the pattern and never the text built so far, so an inserted value is not
    // searched again. With the pattern "%1: %2" and the values "%2" and "x", the result is "%2:
    // x"; replacing one number after the other would give "x: x".
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        const QChar c = pattern[at];
        // The length check comes before the look at the next character, so a "%" at the very end
        // is copied as it is. "%0" is copied too, and "%10" is read as "%1" followed by a "0".
        if (c == u'%' && at + 1 < pattern.size() && pattern[at + 1] >= u'1' && pattern[at + 1] <= u'9') {
            // Places count from 1 and the list from 0: "%3" gives index 2.
            const qsizetype index = pattern[at + 1].unicode() - u'1';
            // A place without a value is left visible instead of reading past the list: "%1 和 %2"
            // with the single value "A" gives "A 和 %2".
            if (index < values.size()) {
                text += values[index];
                // Steps over the digit, while the loop's own step moves past the place; without it
                // "%1" with the value "A" would come out as "A1".
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

// Gives the untranslated pattern of a problem together with its disambiguation.
// `QT_TRANSLATE_NOOP3` only marks the literals for the translation tools and yields the pair; the
// lookup happens later, in `of`. Context, pattern and disambiguation together form the key of a
// translation, so a change to any of them here loses the existing translation until the catalogue
// follows. The numbers in a pattern refer to the problem's arguments first and its nested problems
// after them, so their order is a contract with the code that creates the problem.
ProblemWords::SourceText ProblemWords::sourcePatternOf(ProblemId id)
{
    // Each pattern carries its problem's name as its disambiguation, so that two problems
    // worded alike in Chinese keep their own English.
    switch (id) {
    // The value passes through unchanged. As a nested problem it can also carry plain text to a
    // place after another nested problem, which an argument cannot do, because arguments are
    // numbered first.
    case ProblemId::Verbatim: return QT_TRANSLATE_NOOP3("Problems", "%1", "Verbatim");
    // The kind words are fragments that fit into the sentences below. `ExpectedNumber` with the
    // argument "abc" and the nested problem `KindText` reads "应为数字，实为文本（abc）".
    case ProblemId::KindBoolean: return QT_TRANSLATE_NOOP3("Problems", "布尔值", "KindBoolean");
    case ProblemId::KindNumber: return QT_TRANSLATE_NOOP3("Problems", "数字", "KindNumber");
    case ProblemId::KindText: return QT_TRANSLATE_NOOP3("Problems", "文本", "KindText");
    case ProblemId::KindList: return QT_TRANSLATE_NOOP3("Problems", "列表", "KindList");
    case ProblemId::KindObject: return QT_TRANSLATE_NOOP3("Problems", "对象", "KindObject");
    case ProblemId::KindNull: return QT_TRANSLATE_NOOP3("Problems", "null", "KindNull");
    case ProblemId::TheConfiguration: return QT_TRANSLATE_NOOP3("Problems", "该配置", "TheConfiguration");
    // This fits where a limit is open. `OutOfBounds` with the argument "7" and the nested problems
    // `AnyBound` and `Verbatim` holding "5" reads "7 超出范围，应为 任意值 到 5".
    case ProblemId::AnyBound: return QT_TRANSLATE_NOOP3("Problems", "任意值", "AnyBound");
    case ProblemId::AutoDelayNotMultiple: return QT_TRANSLATE_NOOP3("Problems", "自动延时必须为%1的倍数", "AutoDelayNotMultiple");
    // The second value stands before the first here. Places are found by number and not by
    // position, so a pattern or its translation may order them as the language needs.
    case ProblemId::ExpectedNumber: return QT_TRANSLATE_NOOP3("Problems", "应为数字，实为%2（%1）", "ExpectedNumber");
    case ProblemId::NotWholeNumber: return QT_TRANSLATE_NOOP3("Problems", "%1 不是整数", "NotWholeNumber");
    case ProblemId::NumberOutOfRange: return QT_TRANSLATE_NOOP3("Problems", "%1 超出范围", "NumberOutOfRange");
    case ProblemId::NotAChoice: return QT_TRANSLATE_NOOP3("Problems", "%1 不是有效选项，应为以下之一: %2", "NotAChoice");
    case ProblemId::OutOfBounds: return QT_TRANSLATE_NOOP3("Problems", "%1 超出范围，应为 %2 到 %3", "OutOfBounds");
    case ProblemId::NotMultipleOf: return QT_TRANSLATE_NOOP3("Problems", "%1 不是 %2 的倍数", "NotMultipleOf");
    case ProblemId::ExpectedHexText: return QT_TRANSLATE_NOOP3("Problems", "应为十六进制字节文本，实为%2（%1）", "ExpectedHexText");
    case ProblemId::NotHexByte: return QT_TRANSLATE_NOOP3("Problems", "%1 不是字节，应为一到两位十六进制数字", "NotHexByte");
    case ProblemId::NoValueEnterNumber: return QT_TRANSLATE_NOOP3("Problems", "没有值（该项被清空）；请输入数字", "NoValueEnterNumber");
    case ProblemId::NoValue: return QT_TRANSLATE_NOOP3("Problems", "没有值", "NoValue");
    case ProblemId::ExpectedBoolean: return QT_TRANSLATE_NOOP3("Problems", "应为 true 或 false，实为%2（%1）", "ExpectedBoolean");
    case ProblemId::ExpectedText: return QT_TRANSLATE_NOOP3("Problems", "应为文本，实为%2（%1）", "ExpectedText");
    case ProblemId::ExpectedList: return QT_TRANSLATE_NOOP3("Problems", "应为列表，实为%2（%1）", "ExpectedList");
    case ProblemId::UnknownKeyIgnored: return QT_TRANSLATE_NOOP3("Problems", "未知的键，已忽略", "UnknownKeyIgnored");
    case ProblemId::NotAByteNumber: return QT_TRANSLATE_NOOP3("Problems", "%1 不是字节，应为 0 到 255 的数字", "NotAByteNumber");
    case ProblemId::ExpectedBytes: return QT_TRANSLATE_NOOP3("Problems", "应为 %1 个字节，实为 %2 个", "ExpectedBytes");
    case ProblemId::ExpectedPipeEntries: return QT_TRANSLATE_NOOP3("Problems", "应为 %1 个通道项，实为 %2 个", "ExpectedPipeEntries");
    case ProblemId::PipeEntryShape: return QT_TRANSLATE_NOOP3("Problems", "通道 %1: 应为 [true 或 false, [5 个字节]]，实为 %2", "PipeEntryShape");
    // This wraps another reason with its pipe. With the argument "3" and a nested `NotAByteValue`
    // holding "300", it reads "通道 3: 300 不是字节，应为 0 到 255".
    case ProblemId::InPipe: return QT_TRANSLATE_NOOP3("Problems", "通道 %1: %2", "InPipe");
    case ProblemId::ObjectTooWide: return QT_TRANSLATE_NOOP3("Problems", "一个对象中的键多于 %1 个", "ObjectTooWide");
    case ProblemId::NestedTooDeep: return QT_TRANSLATE_NOOP3("Problems", "嵌套深于 %1 层", "NestedTooDeep");
    case ProblemId::GivenTwice: return QT_TRANSLATE_NOOP3("Problems", "出现了两次", "GivenTwice");
    case ProblemId::FormatMissing: return QT_TRANSLATE_NOOP3("Problems", "缺失，应为 \"%1\"", "FormatMissing");
    case ProblemId::NotThisFormat: return QT_TRANSLATE_NOOP3("Problems", "%1 不是 ZR540 配置，应为 \"%2\"", "NotThisFormat");
    case ProblemId::Missing: return QT_TRANSLATE_NOOP3("Problems", "缺失", "Missing");
    case ProblemId::NewerVersion: return QT_TRANSLATE_NOOP3("Problems", "%1: 由更新版本的工具生成，本工具写入的版本为 %2", "NewerVersion");
    case ProblemId::UnknownVersion: return QT_TRANSLATE_NOOP3("Problems", "%1 不是已知的版本，应为 %2", "UnknownVersion");
    case ProblemId::ExpectedHexTexts: return QT_TRANSLATE_NOOP3("Problems", "应为 %1 个十六进制字节文本组成的列表", "ExpectedHexTexts");
    case ProblemId::NotHexByteOrEmpty: return QT_TRANSLATE_NOOP3("Problems", "%1 不是字节，应为一到两位十六进制数字或 \"\"", "NotHexByteOrEmpty");
    case ProblemId::ExpectedFlags: return QT_TRANSLATE_NOOP3("Problems", "应为 %1 个 true 或 false 组成的列表", "ExpectedFlags");
    case ProblemId::ExpectedFlag: return QT_TRANSLATE_NOOP3("Problems", "应为 true 或 false，实为 %1", "ExpectedFlag");
    // The unit is part of the pattern, so the value must already be in KiB: a limit of 65536 bytes
    // has to arrive as "64".
    case ProblemId::FileTooLarge: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: 大于 %1 KiB", "FileTooLarge");
    case ProblemId::FileEmpty: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: 文件为空", "FileEmpty");
    case ProblemId::FileNotUtf8: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: 文本不是 UTF-8", "FileNotUtf8");
    // The place takes a complete reason. With a nested `ObjectTooWide` holding "100" it reads
    // "不是配置文件: 一个对象中的键多于 100 个".
    case ProblemId::FileBeyondLimit: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: %1", "FileBeyondLimit");
    case ProblemId::FileNotJson: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: 不是 JSON: %1", "FileNotJson");
    case ProblemId::FileNotObject: return QT_TRANSLATE_NOOP3("Problems", "不是配置文件: 顶层应为 JSON 对象", "FileNotObject");
    case ProblemId::ConfigNotObject: return QT_TRANSLATE_NOOP3("Problems", "应为包含配置各项的对象", "ConfigNotObject");
    case ProblemId::EditorNotObject: return QT_TRANSLATE_NOOP3("Problems", "应为包含地址编辑器字节和通道的对象", "EditorNotObject");
    // The counts 5 and 6 are written out in this group, whereas `ExpectedBytes` and
    // `ExpectedPipeEntries` take theirs as a value. If the shape of the data changes, these
    // patterns and their translations have to change with it.
    case ProblemId::ExpectedByteList: return QT_TRANSLATE_NOOP3("Problems", "应为 5 个字节组成的列表，实为 %1", "ExpectedByteList");
    case ProblemId::ExpectedPipeList: return QT_TRANSLATE_NOOP3("Problems", "应为 6 个通道项组成的列表，实为 %1", "ExpectedPipeList");
    case ProblemId::ExpectedPipeEntry: return QT_TRANSLATE_NOOP3("Problems", "应为 [enabled, [5 个字节]]，实为 %1", "ExpectedPipeEntry");
    case ProblemId::ExpectedByteValue: return QT_TRANSLATE_NOOP3("Problems", "应为 0 到 255 的字节，实为 %1", "ExpectedByteValue");
    case ProblemId::ExpectedFlagList: return QT_TRANSLATE_NOOP3("Problems", "应为 5 个 true 或 false 组成的列表，实为 %1", "ExpectedFlagList");
    case ProblemId::NotAByteValue: return QT_TRANSLATE_NOOP3("Problems", "%1 不是字节，应为 0 到 255", "NotAByteValue");
    case ProblemId::RequestNotJson: return QT_TRANSLATE_NOOP3("Problems", "不是有效的 JSON（第 %1 字节处语法错误）", "RequestNotJson");
    // Values that a pattern has no place for are dropped without a trace, so an argument given to
    // a problem worded like this one would not be seen by the user.
    case ProblemId::NumberTooLarge: return QT_TRANSLATE_NOOP3("Problems", "数字过大，无法读取", "NumberTooLarge");
    case ProblemId::ReadingStopped: return QT_TRANSLATE_NOOP3("Problems", "读取已停止", "ReadingStopped");
    case ProblemId::RequestNotObject: return QT_TRANSLATE_NOOP3("Problems", "应为 JSON 对象，实为%1", "RequestNotObject");
    case ProblemId::HeaderTooLarge: return QT_TRANSLATE_NOOP3("Problems", "大于 %1 KiB: 不是寄存器头文件", "HeaderTooLarge");
    case ProblemId::HeaderBinary: return QT_TRANSLATE_NOOP3("Problems", "第 %1 字节处有二进制字节: 不是寄存器头文件", "HeaderBinary");
    case ProblemId::CommentNeverEnds: return QT_TRANSLATE_NOOP3("Problems", "没有结束", "CommentNeverEnds");
    case ProblemId::BlockNeverClosed: return QT_TRANSLATE_NOOP3("Problems", "没有 #endif 将其结束: 头文件不完整", "BlockNeverClosed");
    // The third value opens the sentence and no space follows it, so it has to be a phrase that
    // reads on into the Chinese text. With `WordDefined` there, it begins "定义位于第".
    case ProblemId::UnderUndecided: return QT_TRANSLATE_NOOP3("Problems", "%3位于第 %2 行的 \"%1\" 之下，导入无法判断该条件", "UnderUndecided");
    // These words are fragments and no complete reasons; they make sense only inside another
    // problem's pattern.
    case ProblemId::WordDefined: return QT_TRANSLATE_NOOP3("Problems", "定义", "WordDefined");
    case ProblemId::WordUndefined: return QT_TRANSLATE_NOOP3("Problems", "取消定义", "WordUndefined");
    case ProblemId::WordValuesAre: return QT_TRANSLATE_NOOP3("Problems", "其值", "WordValuesAre");
    case ProblemId::WordEntryIs: return QT_TRANSLATE_NOOP3("Problems", "第 %1 项", "WordEntryIs");
    case ProblemId::ErrorStopsCompiler: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 会使编译停止", "ErrorStopsCompiler");
    case ProblemId::NoIfOpensIt: return QT_TRANSLATE_NOOP3("Problems", "没有对应的 #if", "NoIfOpensIt");
    case ProblemId::FollowsElse: return QT_TRANSLATE_NOOP3("Problems", "位于第 %2 行 \"%1\" 的 #else 之后", "FollowsElse");
    case ProblemId::FunctionLikeMacro: return QT_TRANSLATE_NOOP3("Problems", "是函数式宏，不是数字", "FunctionLikeMacro");
    case ProblemId::DefinedWithoutValue: return QT_TRANSLATE_NOOP3("Problems", "定义时没有值", "DefinedWithoutValue");
    // The line number is the third value although it is read second: "0x10", "0x20" and "14" give
    // "再次定义为 0x10，之前在第 14 行定义为 0x20".
    case ProblemId::DefinedAgainAs: return QT_TRANSLATE_NOOP3("Problems", "再次定义为 %1，之前在第 %3 行定义为 %2", "DefinedAgainAs");
    case ProblemId::InByte: return QT_TRANSLATE_NOOP3("Problems", "第 %1 字节: %2", "InByte");
    case ProblemId::InArray: return QT_TRANSLATE_NOOP3("Problems", "%1: %2", "InArray");
    case ProblemId::TextEndsInside: return QT_TRANSLATE_NOOP3("Problems", "文本在 %1 中结束: 头文件不完整", "TextEndsInside");
    case ProblemId::NotAListOf: return QT_TRANSLATE_NOOP3("Problems", "%1 不是 %2 的列表", "NotAListOf");
    // The two shapes are worded to fill the second place of `NotAListOf`, which adds "的列表" after
    // them.
    case ProblemId::ShapeFiveNumbers: return QT_TRANSLATE_NOOP3("Problems", "5 个数字", "ShapeFiveNumbers");
    case ProblemId::ShapeSixPipes: return QT_TRANSLATE_NOOP3("Problems", "6 个通道、每个 5 个数字", "ShapeSixPipes");
    case ProblemId::TableEndsAfterEntry: return QT_TRANSLATE_NOOP3("Problems", "文本在 zr540_init_table 的第 %1 项之后结束: 头文件不完整", "TableEndsAfterEntry");
    case ProblemId::EntryNotAPair: return QT_TRANSLATE_NOOP3("Problems", "第 %1 项不是 {register, value} 对", "EntryNotAPair");
    case ProblemId::InEntry: return QT_TRANSLATE_NOOP3("Problems", "第 %1 项: %2", "InEntry");
    case ProblemId::DefinedAgainAfterLine: return QT_TRANSLATE_NOOP3("Problems", "%1 在第 %2 行之后再次定义", "DefinedAgainAfterLine");
    // The pattern writes the "0x" itself, here and wherever "0x%1" appears, so the value must be
    // bare digits; "0x1FF" would come out as "0x0x1FF". Patterns with a plain "%1" add no prefix
    // and show the value as it comes.
    case ProblemId::DoesNotFitType: return QT_TRANSLATE_NOOP3("Problems", "0x%1 超出 %2 的范围", "DoesNotFitType");
    case ProblemId::NotANumber: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是数字", "NotANumber");
    case ProblemId::DefineMissing: return QT_TRANSLATE_NOOP3("Problems", "缺少 %1", "DefineMissing");
    case ProblemId::DoesNotFitByte: return QT_TRANSLATE_NOOP3("Problems", "0x%1 超出寄存器的一个字节", "DoesNotFitByte");
    case ProblemId::NotAddressByte: return QT_TRANSLATE_NOOP3("Problems", "0x%1 不是地址字节", "NotAddressByte");
    case ProblemId::PipesShareAddress: return QT_TRANSLATE_NOOP3("Problems", "通道 1 到 5 共用 Addr[39:8]，但通道 %1 为 %2，而通道 1 为 %3", "PipesShareAddress");
    case ProblemId::PipeZeroAlwaysListens: return QT_TRANSLATE_NOOP3("Problems", "第 0 位为 0，但通道 0 总在接收", "PipeZeroAlwaysListens");
    case ProblemId::CommentSeedNotByte: return QT_TRANSLATE_NOOP3("Problems", "注释块的 %1 为 \"%2\"，不是 0x7F 这样的字节", "CommentSeedNotByte");
    // The first value gets its "0x" from the pattern, while the second stands in quotes just as
    // the configuration spells it.
    case ProblemId::SeedKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "芯片模式 K3M 总以种子 0x%1 白化，头文件无法说明配置自身的种子；whiteInit 沿用第一个预设的 \"%2\"", "SeedKeptFromPreset");
    case ProblemId::CommentMultiPipeUnclear: return QT_TRANSLATE_NOOP3("Problems", "注释块的 Multi-pipe 为 \"%1\"，既不是 enable 也不是 disable", "CommentMultiPipeUnclear");
    case ProblemId::MultiPipeKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "没有注释块说明多通道接收是否打开；enMultiPipe 沿用第一个预设的 %1", "MultiPipeKeptFromPreset");
    case ProblemId::CommentSelectionUnclear: return QT_TRANSLATE_NOOP3("Problems", "注释块的 %1 为 \"%2\"，既不是 \"none\" 也不是 1 到 5 的通道号", "CommentSelectionUnclear");
    case ProblemId::SelectionKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "多通道接收已关闭，头文件无法说明地址编辑器选中了通道 1 到 5 中的哪些；按第一个预设，五个全部选中", "SelectionKeptFromPreset");
    case ProblemId::NotWholeMegahertz: return QT_TRANSLATE_NOOP3("Problems", "%1 Hz 不是整数 MHz", "NotWholeMegahertz");
    case ProblemId::SpiClockKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "缺少 %1，也没有注释块给出 SPI 时钟；spiClk 沿用第一个预设的 %2", "SpiClockKeptFromPreset");
    case ProblemId::RequestField: return QT_TRANSLATE_NOOP3("Problems", "%1: %2", "RequestField");
    case ProblemId::ReservedBitsSet: return QT_TRANSLATE_NOOP3("Problems", "0x%1 置位了保留位 0x%2", "ReservedBitsSet");
    case ProblemId::DisagreesWithHeader: return QT_TRANSLATE_NOOP3("Problems", "0x%1 与头文件的其余部分不符，其余部分给出 0x%2", "DisagreesWithHeader");
    case ProblemId::NotToolsDefine: return QT_TRANSLATE_NOOP3("Problems", "本工具不写入 %1: ZR540_VAL_、ZR540_CFG_、ZR540_REG_、ZR540_STATUS_ 和 ZR540_CMD_ 系列的名称属于本工具；自己的定义请另取名称", "NotToolsDefine");
    case ProblemId::DefineDisagrees: return QT_TRANSLATE_NOOP3("Problems", "%1 与寄存器不符，寄存器给出 %2", "DefineDisagrees");
    case ProblemId::DefineMissingRegistersGive: return QT_TRANSLATE_NOOP3("Problems", "缺少 %1；寄存器给出 %2", "DefineMissingRegistersGive");
    case ProblemId::CommentOutOfDate: return QT_TRANSLATE_NOOP3("Problems", "注释块已过时: 其中 %1 为 \"%2\"，而 %3 给出 \"%4\"；以寄存器为准", "CommentOutOfDate");
    // The Chinese text is the same as in the case above, but the disambiguation makes it a
    // separate entry for translators. Returning the other pair here would show that entry's
    // translation for this problem.
    case ProblemId::CommentOutOfDateOne: return QT_TRANSLATE_NOOP3("Problems", "注释块已过时: 其中 %1 为 \"%2\"，而 %3 给出 \"%4\"；以寄存器为准", "CommentOutOfDateOne");
    case ProblemId::HolderAtLine: return QT_TRANSLATE_NOOP3("Problems", "%1（第 %2 行）", "HolderAtLine");
    case ProblemId::HoldersBoth: return QT_TRANSLATE_NOOP3("Problems", "%1 和 %2", "HoldersBoth");
    case ProblemId::OwnDefine: return QT_TRANSLATE_NOOP3("Problems", "%1 是头文件自己的定义，不属于本工具: 配置不保留它，由配置生成的头文件也不会有它", "OwnDefine");
    case ProblemId::NoRegisterValues: return QT_TRANSLATE_NOOP3("Problems", "没有定义 ZR540_VAL_ 寄存器值: 不是 ZR540 寄存器头文件", "NoRegisterValues");
    // The fifth value names what the table is compared with and joins the text without spaces.
    // "X", "3", "2", "28" and `TheConfiguration` give "X 是 zr540_init_table 的第 3 项，而该配置将其写为共 28
    // 项中的第 2 项". The entry patterns that follow take the same phrase as their fourth value.
    case ProblemId::EntryMoved: return QT_TRANSLATE_NOOP3("Problems", "%1 是 zr540_init_table 的第 %2 项，而%5将其写为共 %4 项中的第 %3 项", "EntryMoved");
    case ProblemId::EntryValue: return QT_TRANSLATE_NOOP3("Problems", "zr540_init_table 的第 %1 项为 %2，而%4写入 %3", "EntryValue");
    case ProblemId::EntryMissing: return QT_TRANSLATE_NOOP3("Problems", "zr540_init_table 缺少 %1，即%4写入的 %3 项中的第 %2 项", "EntryMissing");
    case ProblemId::EntryTwice: return QT_TRANSLATE_NOOP3("Problems", "zr540_init_table 的第 %1 项 %2 第二次写入 %3，而%4不会这样写", "EntryTwice");
    case ProblemId::EntryExtra: return QT_TRANSLATE_NOOP3("Problems", "zr540_init_table 的第 %1 项 %2 不属于%4写入的 %3 项", "EntryExtra");
    // The quoted forms show the user how a line has to be written, so a translation may change the
    // words in them but has to keep the "0x", brackets, colons and equals signs.
    case ProblemId::DumpNoLine: return QT_TRANSLATE_NOOP3("Problems", "%1 不是转储行：一行应为 \"ZR540 0x地址 名称 0x值\"（zr540_dump）、\"名称[0x地址] = 0x值\"（寄存器页）、十六进制的 \"地址: 值\" 或 \"地址 值\"，或十六进制表格行 \"地址: 字节 字节 ...\"", "DumpNoLine");
    case ProblemId::DumpLineWords: return QT_TRANSLATE_NOOP3("Problems", "zr540_dump() 的一行有四个词：\"ZR540 0x地址 名称 0x值\"", "DumpLineWords");
    case ProblemId::DumpNoAddress: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是 0x01 这样的地址", "DumpNoAddress");
    case ProblemId::DumpNoRegister: return QT_TRANSLATE_NOOP3("Problems", "%1 不是 ZR540 的寄存器", "DumpNoRegister");
    case ProblemId::DumpRegisterAt: return QT_TRANSLATE_NOOP3("Problems", "%1 的地址是 0x%2，而不是 %3", "DumpRegisterAt");
    case ProblemId::DumpNoValue: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是 0x30 这样的值", "DumpNoValue");
    case ProblemId::DumpNoRegisterWithAddress: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是 %2[0x%3] 这样带地址的寄存器", "DumpNoRegisterWithAddress");
    case ProblemId::DumpNoEqualsValue: return QT_TRANSLATE_NOOP3("Problems", "%1 后面没有 \"= 0x值\"", "DumpNoEqualsValue");
    case ProblemId::DumpNameWithoutValue: return QT_TRANSLATE_NOOP3("Problems", "%1 后面没有 0x30 这样的值", "DumpNameWithoutValue");
    case ProblemId::DumpNoBitField: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是 %2 的位域，位域应如 %3=1", "DumpNoBitField");
    case ProblemId::DumpFieldNotNumber: return QT_TRANSLATE_NOOP3("Problems", "\"%1\"：%2 不是数字", "DumpFieldNotNumber");
    case ProblemId::DumpFieldDisagrees: return QT_TRANSLATE_NOOP3("Problems", "%1 与值 %2 不符，该值的 %3 为 %4", "DumpFieldDisagrees");
    case ProblemId::DumpNoRegisterAddress: return QT_TRANSLATE_NOOP3("Problems", "%1 不是寄存器地址：地址范围为 0x00 到 0x%2", "DumpNoRegisterAddress");
    case ProblemId::DumpAddressWithoutValue: return QT_TRANSLATE_NOOP3("Problems", "地址 %1 后面没有值", "DumpAddressWithoutValue");
    case ProblemId::DumpNoHexValue: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是十六进制值", "DumpNoHexValue");
    case ProblemId::DumpNoTableByte: return QT_TRANSLATE_NOOP3("Problems", "\"%1\" 不是两位十六进制数字的字节：十六进制表格行由字节组成", "DumpNoTableByte");
    case ProblemId::DumpRowEndsInside: return QT_TRANSLATE_NOOP3("Problems", "该行在 %1 中间结束：只有 %2 个字节，它需要 %3 个", "DumpRowEndsInside");
    case ProblemId::DumpRowPastEnd: return QT_TRANSLATE_NOOP3("Problems", "该行超出了地址 0x%1", "DumpRowPastEnd");
    case ProblemId::DumpTooWideForByte: return QT_TRANSLATE_NOOP3("Problems", "%1 超出了寄存器的 %2 个字节", "DumpTooWideForByte");
    // This differs from `DumpTooWideForByte` only in its disambiguation, which leaves a
    // translation free to word one byte and several bytes differently.
    case ProblemId::DumpTooWideForBytes: return QT_TRANSLATE_NOOP3("Problems", "%1 超出了寄存器的 %2 个字节", "DumpTooWideForBytes");
    // The fourth value is used twice, and each occurrence of a place is replaced. The digit count
    // is not worked out from the byte count here: for an address of 5 bytes, the problem has to
    // bring both "5" and, at two digits a byte, "10".
    case ProblemId::DumpAddressDigits: return QT_TRANSLATE_NOOP3("Problems", "%1 有 %2 位十六进制数字：%3 占 %4 个字节，Addr[39:32] 在前，应写成 %5 位数字或 %4 个字节的表格行", "DumpAddressDigits");
    // The first two values are bare hex digits, this line's and then the earlier one's; the third
    // is the line where the earlier one stands.
    case ProblemId::DumpValuesDiffer: return QT_TRANSLATE_NOOP3("Problems", "此处为 0x%1，第 %3 行为 0x%2", "DumpValuesDiffer");
    case ProblemId::DumpNoRegisterSkipped: return QT_TRANSLATE_NOOP3("Problems", "0x%1 不是 ZR540 的寄存器；已跳过", "DumpNoRegisterSkipped");
    case ProblemId::DumpNoRegistersSkipped: return QT_TRANSLATE_NOOP3("Problems", "0x%1 到 0x%2 不是 ZR540 的寄存器；已跳过", "DumpNoRegistersSkipped");
    case ProblemId::DumpTooLarge: return QT_TRANSLATE_NOOP3("Problems", "大于 %1 KiB：不是寄存器转储", "DumpTooLarge");
    case ProblemId::DumpBinary: return QT_TRANSLATE_NOOP3("Problems", "第 %1 字节处有二进制字节：不是寄存器转储", "DumpBinary");
    case ProblemId::DumpNoRegisterValues: return QT_TRANSLATE_NOOP3("Problems", "没有寄存器值：不是 ZR540 的寄存器转储", "DumpNoRegisterValues");
    case ProblemId::DumpReservedBitSays: return QT_TRANSLATE_NOOP3("Problems", "保留位 %1 = %2；配置写入 0", "DumpReservedBitSays");
    // As with the byte pair above, one reserved bit and several share the Chinese text and keep
    // separate translations.
    case ProblemId::DumpReservedBitsSay: return QT_TRANSLATE_NOOP3("Problems", "保留位 %1 = %2；配置写入 0", "DumpReservedBitsSay");
    case ProblemId::DumpMeaningSays: return QT_TRANSLATE_NOOP3("Problems", "%1 = %2，%3；配置为 %4", "DumpMeaningSays");
    case ProblemId::DumpValueSays: return QT_TRANSLATE_NOOP3("Problems", "%1 = %2；配置为 %3", "DumpValueSays");
    case ProblemId::DumpLacksRegisters: return QT_TRANSLATE_NOOP3("Problems", "缺少 %1：配置需要 zr540_init() 写入的每个寄存器", "DumpLacksRegisters");
    case ProblemId::DumpNoConfiguredValue: return QT_TRANSLATE_NOOP3("Problems", "0x%1 不是任何配置会写入的值：%2", "DumpNoConfiguredValue");
    // From here to the end are the dump's counterparts of the header's notes on values kept from
    // the first preset. They have their own patterns because the reason differs: a header may have
    // a comment block that tells more than the registers, and these texts speak of the registers
    // alone.
    case ProblemId::DumpSeedKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "芯片模式 K3M 总以种子 0x%1 白化，因此转储无法说明配置自己的种子；whiteInit 沿用第一个预设的 \"%2\"", "DumpSeedKeptFromPreset");
    case ProblemId::DumpMultiPipeKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "通道 1 到 5 都未接收，因此转储无法说明多通道接收是否开启；enMultiPipe 沿用第一个预设的 %1", "DumpMultiPipeKeptFromPreset");
    case ProblemId::DumpSelectionKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "多通道接收已关闭，因此转储无法说明地址编辑器选中了通道 1 到 5 中的哪些；如同第一个预设，五个都选中", "DumpSelectionKeptFromPreset");
    case ProblemId::DumpSpiClockKeptFromPreset: return QT_TRANSLATE_NOOP3("Problems", "没有寄存器保存 SPI 时钟；spiClk 沿用第一个预设的 %1", "DumpSpiClockKeptFromPreset");
    }
    // Reached only by an id without a case above. The null source tells `of` to fall back to the
    // core's wording. The switch has no default, so that a compiler that checks enum switches can
    // point out a newly added id.
    return {nullptr, nullptr};
}

// Words one problem, nested ones included. The recursion ends at problems without parts, so the
// depth of the calls is the depth of the nesting.
QString ProblemWords::of(const config::Problem& problem)
{
    // The order in which this list is filled decides the numbers in the patterns: with two
    // arguments and one part, the arguments are %1 and %2 and the part is %3. Swapping the two
    // loops would put values into the wrong places.
    QStringList values;
    for (const std::string& arg : problem.args)
        values << QString::fromStdString(arg);
    // Each part arrives here as a finished, translated text, and the single pass in `substituted`
    // keeps any "%1" inside it from being filled again.
    for (const config::Problem& part : problem.parts)
        values << of(part);
    const SourceText source = sourcePatternOf(problem.id);
    // A problem without words of the window's is told as the core words it, never dropped.
    if (!source.source)
        return QString::fromStdString(config::describe(problem));
    // The pattern is looked up with its places still empty, since that is the text the catalogue
    // knows; with the values already in, no entry would match. Where no translation is found,
    // `translate` returns the Chinese pattern, so the user still gets the full sentence.
    return substituted(QCoreApplication::translate("Problems", source.source, source.comment), values);
}

QString ProblemWords::of(const config::FileProblem& problem)
{
    QString place = QString::fromStdString(problem.field);
    // A line of 0 or less means that no line is known. The number is made a string so that both
    // values go into one `arg` call, which fills them together; a field name holding "%1" or "%2"
    // therefore stays as it is.
    if (problem.line > 0)
        place = place.isEmpty() ? tr("第 %1 行").arg(problem.line) : tr("第 %1 行: %2").arg(QString::number(problem.line), place);
    const QString reason = of(problem.reason);
    // The separator is added only when there is a place, so a problem of the whole file does not
    // begin with a colon.
    return place.isEmpty() ? reason : place + QStringLiteral(": ") + reason;
}

// Gives one line for each problem, in the order received, and an empty list when there are none.
// The file name is repeated on every line, so that each can be read or copied by itself.
QStringList ProblemWords::linesOf(const QString& fileName, const std::vector<config::FileProblem>& problems)
{
    QStringList lines;
    for (const config::FileProblem& problem : problems)
        lines << fileName + QStringLiteral(": ") + of(problem);
    return lines;
}

// Words a whole report. When the file was not read, the answer is that single reason and the
// report's problems are not looked at; otherwise it is the lines of the problems.
QString ProblemWords::of(const flows::FileReport& report)
{
    using Unread = flows::FileReport::Unread;
    // Only `No` leaves the switch and goes on to the problem lines; the other cases return their
    // text.
    switch (report.unread) {
    case Unread::No: break;
    case Unread::NoSuchFile: return tr("%1: 文件不存在").arg(report.path);
    // This only words the removal from the recent files; nothing here changes that list.
    case Unread::NoSuchRecentFile: return tr("%1: 文件不存在，已从最近文件中移除").arg(report.path);
    case Unread::ReadFailed: return report.unreadable; // the system's own words
    }
    // The line break stands between lines only, with none at the end. A file that was read and has
    // no problems gives an empty text.
    return linesOf(report.fileName, report.problems).join(u'\n');
}

} // namespace zr::ui
