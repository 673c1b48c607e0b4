<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLineRefusal</name>
    <message>
        <source>命令行参数有误，工具没有启动。</source>
        <translation>The command line arguments are wrong; the tool did not start.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ZR540代码生成工具V1.0.1</source>
        <translation>ZR540 Code Generation Tool V1.0.1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>设置文件已损坏，已另存为: </source>
        <translation>The settings file was damaged and has been kept as: </translation>
    </message>
</context>
<context>
    <name>NativeDocumentPrompts</name>
    <message>
        <source>ZR540配置文件 (*.zr540)</source>
        <translation>ZR540 configuration files (*.zr540)</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>打开配置文件</source>
        <translation>Open Configuration File</translation>
    </message>
    <message>
        <source>保存配置文件</source>
        <translation>Save Configuration File</translation>
    </message>
    <message>
        <source>配置文件 %1 有未保存的修改，是否保存?</source>
        <translation>The configuration file %1 has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>上次运行没有正常关闭，是否恢复自动保存的配置?</source>
        <translation>The last run did not close normally. Restore the autosaved configuration?</translation>
    </message>
    <message>
        <source>配置文件 %1，自动保存于 %2</source>
        <translation>Configuration file %1, autosaved at %2</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>不恢复</source>
        <translation>Don&apos;t Restore</translation>
    </message>
    <message>
        <source>导入头文件</source>
        <translation>Import Header File</translation>
    </message>
    <message>
        <source>寄存器头文件 (*.h);;所有文件 (*)</source>
        <translation>Register headers (*.h);;All files (*)</translation>
    </message>
</context>
<context>
    <name>Notices</name>
    <message>
        <source>（生成服务 %1 没有应答：请用 make run 启动它；安装的工具请从启动器（桌面菜单中的“ZR540 Code Generator”）打开，启动器会一并启动它）</source>
        <translation> (the generation service %1 gave no answer: start it with make run; open the installed tool from its launcher (&quot;ZR540 Code Generator&quot; in the desktop menu), which starts the service too)</translation>
    </message>
    <message>
        <source>请先保存参数!</source>
        <translation>Save the parameters first!</translation>
    </message>
    <message>
        <source>生成头文件失败:</source>
        <translation>Generating the header failed: </translation>
    </message>
    <message>
        <source>导出失败:</source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>已取消导出!</source>
        <translation>Export cancelled!</translation>
    </message>
    <message>
        <source>（所选文件夹中可能留有部分工程文件）</source>
        <translation> (some project files may be left in the chosen folder)</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Export succeeded!</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved!</translation>
    </message>
</context>
<context>
    <name>Problems</name>
    <message>
        <source>%1</source>
        <comment>Verbatim</comment>
        <translation>%1</translation>
    </message>
    <message>
        <source>布尔值</source>
        <comment>KindBoolean</comment>
        <translation>a boolean</translation>
    </message>
    <message>
        <source>数字</source>
        <comment>KindNumber</comment>
        <translation>a number</translation>
    </message>
    <message>
        <source>文本</source>
        <comment>KindText</comment>
        <translation>a text</translation>
    </message>
    <message>
        <source>列表</source>
        <comment>KindList</comment>
        <translation>a list</translation>
    </message>
    <message>
        <source>对象</source>
        <comment>KindObject</comment>
        <translation>an object</translation>
    </message>
    <message>
        <source>null</source>
        <comment>KindNull</comment>
        <translation>null</translation>
    </message>
    <message>
        <source>该配置</source>
        <comment>TheConfiguration</comment>
        <translation>the configuration</translation>
    </message>
    <message>
        <source>任意值</source>
        <comment>AnyBound</comment>
        <translation>any</translation>
    </message>
    <message>
        <source>自动延时必须为%1的倍数</source>
        <comment>AutoDelayNotMultiple</comment>
        <translation>The auto delay must be a multiple of %1</translation>
    </message>
    <message>
        <source>应为数字，实为%2（%1）</source>
        <comment>ExpectedNumber</comment>
        <translation>expected a number, got %2 (%1)</translation>
    </message>
    <message>
        <source>%1 不是整数</source>
        <comment>NotWholeNumber</comment>
        <translation>%1 is not a whole number</translation>
    </message>
    <message>
        <source>%1 超出范围</source>
        <comment>NumberOutOfRange</comment>
        <translation>%1 is out of range</translation>
    </message>
    <message>
        <source>%1 不是有效选项，应为以下之一: %2</source>
        <comment>NotAChoice</comment>
        <translation>%1 is not a valid choice, expected one of %2</translation>
    </message>
    <message>
        <source>%1 超出范围，应为 %2 到 %3</source>
        <comment>OutOfBounds</comment>
        <translation>%1 is out of range, expected %2 to %3</translation>
    </message>
    <message>
        <source>%1 不是 %2 的倍数</source>
        <comment>NotMultipleOf</comment>
        <translation>%1 is not a multiple of %2</translation>
    </message>
    <message>
        <source>应为十六进制字节文本，实为%2（%1）</source>
        <comment>ExpectedHexText</comment>
        <translation>expected a hex byte text, got %2 (%1)</translation>
    </message>
    <message>
        <source>%1 不是字节，应为一到两位十六进制数字</source>
        <comment>NotHexByte</comment>
        <translation>%1 is not a byte, expected one or two hex digits</translation>
    </message>
    <message>
        <source>没有值（该项被清空）；请输入数字</source>
        <comment>NoValueEnterNumber</comment>
        <translation>has no value (the field was left empty); enter a number</translation>
    </message>
    <message>
        <source>没有值</source>
        <comment>NoValue</comment>
        <translation>has no value</translation>
    </message>
    <message>
        <source>应为 true 或 false，实为%2（%1）</source>
        <comment>ExpectedBoolean</comment>
        <translation>expected true or false, got %2 (%1)</translation>
    </message>
    <message>
        <source>应为文本，实为%2（%1）</source>
        <comment>ExpectedText</comment>
        <translation>expected a text, got %2 (%1)</translation>
    </message>
    <message>
        <source>应为列表，实为%2（%1）</source>
        <comment>ExpectedList</comment>
        <translation>expected a list, got %2 (%1)</translation>
    </message>
    <message>
        <source>未知的键，已忽略</source>
        <comment>UnknownKeyIgnored</comment>
        <translation>unknown key, ignored</translation>
    </message>
    <message>
        <source>%1 不是字节，应为 0 到 255 的数字</source>
        <comment>NotAByteNumber</comment>
        <translation>%1 is not a byte, expected a number from 0 to 255</translation>
    </message>
    <message>
        <source>应为 %1 个字节，实为 %2 个</source>
        <comment>ExpectedBytes</comment>
        <translation>expected %1 bytes, got %2</translation>
    </message>
    <message>
        <source>应为 %1 个通道项，实为 %2 个</source>
        <comment>ExpectedPipeEntries</comment>
        <translation>expected %1 pipe entries, got %2</translation>
    </message>
    <message>
        <source>通道 %1: 应为 [true 或 false, [5 个字节]]，实为 %2</source>
        <comment>PipeEntryShape</comment>
        <translation>pipe %1: expected [true or false, [5 bytes]], got %2</translation>
    </message>
    <message>
        <source>通道 %1: %2</source>
        <comment>InPipe</comment>
        <translation>pipe %1: %2</translation>
    </message>
    <message>
        <source>一个对象中的键多于 %1 个</source>
        <comment>ObjectTooWide</comment>
        <translation>an object holds more than %1 keys</translation>
    </message>
    <message>
        <source>嵌套深于 %1 层</source>
        <comment>NestedTooDeep</comment>
        <translation>nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>出现了两次</source>
        <comment>GivenTwice</comment>
        <translation>given twice</translation>
    </message>
    <message>
        <source>缺失，应为 &quot;%1&quot;</source>
        <comment>FormatMissing</comment>
        <translation>missing, expected &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 不是 ZR540 配置，应为 &quot;%2&quot;</source>
        <comment>NotThisFormat</comment>
        <translation>%1 is not a ZR540 configuration, expected &quot;%2&quot;</translation>
    </message>
    <message>
        <source>缺失</source>
        <comment>Missing</comment>
        <translation>missing</translation>
    </message>
    <message>
        <source>%1: 由更新版本的工具生成，本工具写入的版本为 %2</source>
        <comment>NewerVersion</comment>
        <translation>%1: made by a newer version of the tool, which writes version %2</translation>
    </message>
    <message>
        <source>%1 不是已知的版本，应为 %2</source>
        <comment>UnknownVersion</comment>
        <translation>%1 is not a known version, expected %2</translation>
    </message>
    <message>
        <source>应为 %1 个十六进制字节文本组成的列表</source>
        <comment>ExpectedHexTexts</comment>
        <translation>expected a list of %1 hex byte texts</translation>
    </message>
    <message>
        <source>%1 不是字节，应为一到两位十六进制数字或 &quot;&quot;</source>
        <comment>NotHexByteOrEmpty</comment>
        <translation>%1 is not a byte, expected one or two hex digits or &quot;&quot;</translation>
    </message>
    <message>
        <source>应为 %1 个 true 或 false 组成的列表</source>
        <comment>ExpectedFlags</comment>
        <translation>expected a list of %1 true or false values</translation>
    </message>
    <message>
        <source>应为 true 或 false，实为 %1</source>
        <comment>ExpectedFlag</comment>
        <translation>expected true or false, got %1</translation>
    </message>
    <message>
        <source>不是配置文件: 大于 %1 KiB</source>
        <comment>FileTooLarge</comment>
        <translation>not a configuration file: larger than %1 KiB</translation>
    </message>
    <message>
        <source>不是配置文件: 文件为空</source>
        <comment>FileEmpty</comment>
        <translation>not a configuration file: the file is empty</translation>
    </message>
    <message>
        <source>不是配置文件: 文本不是 UTF-8</source>
        <comment>FileNotUtf8</comment>
        <translation>not a configuration file: the text is not UTF-8</translation>
    </message>
    <message>
        <source>不是配置文件: %1</source>
        <comment>FileBeyondLimit</comment>
        <translation>not a configuration file: %1</translation>
    </message>
    <message>
        <source>不是配置文件: 不是 JSON: %1</source>
        <comment>FileNotJson</comment>
        <translation>not a configuration file: not JSON: %1</translation>
    </message>
    <message>
        <source>不是配置文件: 顶层应为 JSON 对象</source>
        <comment>FileNotObject</comment>
        <translation>not a configuration file: expected a JSON object at the top</translation>
    </message>
    <message>
        <source>应为包含配置各项的对象</source>
        <comment>ConfigNotObject</comment>
        <translation>expected an object holding the configuration&apos;s fields</translation>
    </message>
    <message>
        <source>应为包含地址编辑器字节和通道的对象</source>
        <comment>EditorNotObject</comment>
        <translation>expected an object holding the address editor&apos;s bytes and pipes</translation>
    </message>
    <message>
        <source>应为 5 个字节组成的列表，实为 %1</source>
        <comment>ExpectedByteList</comment>
        <translation>expected a list of 5 bytes, got %1</translation>
    </message>
    <message>
        <source>应为 6 个通道项组成的列表，实为 %1</source>
        <comment>ExpectedPipeList</comment>
        <translation>expected a list of 6 pipe entries, got %1</translation>
    </message>
    <message>
        <source>应为 [enabled, [5 个字节]]，实为 %1</source>
        <comment>ExpectedPipeEntry</comment>
        <translation>expected [enabled, [5 bytes]], got %1</translation>
    </message>
    <message>
        <source>应为 0 到 255 的字节，实为 %1</source>
        <comment>ExpectedByteValue</comment>
        <translation>expected a byte from 0 to 255, got %1</translation>
    </message>
    <message>
        <source>应为 5 个 true 或 false 组成的列表，实为 %1</source>
        <comment>ExpectedFlagList</comment>
        <translation>expected a list of 5 true or false values, got %1</translation>
    </message>
    <message>
        <source>%1 不是字节，应为 0 到 255</source>
        <comment>NotAByteValue</comment>
        <translation>%1 is not a byte, expected 0 to 255</translation>
    </message>
    <message>
        <source>不是有效的 JSON（第 %1 字节处语法错误）</source>
        <comment>RequestNotJson</comment>
        <translation>not valid JSON (syntax error at byte %1)</translation>
    </message>
    <message>
        <source>数字过大，无法读取</source>
        <comment>NumberTooLarge</comment>
        <translation>a number too large to read</translation>
    </message>
    <message>
        <source>读取已停止</source>
        <comment>ReadingStopped</comment>
        <translation>reading stopped</translation>
    </message>
    <message>
        <source>应为 JSON 对象，实为%1</source>
        <comment>RequestNotObject</comment>
        <translation>expected a JSON object, got %1</translation>
    </message>
    <message>
        <source>大于 %1 KiB: 不是寄存器头文件</source>
        <comment>HeaderTooLarge</comment>
        <translation>larger than %1 KiB: not a register header</translation>
    </message>
    <message>
        <source>第 %1 字节处有二进制字节: 不是寄存器头文件</source>
        <comment>HeaderBinary</comment>
        <translation>binary bytes at byte %1: not a register header</translation>
    </message>
    <message>
        <source>没有结束</source>
        <comment>CommentNeverEnds</comment>
        <translation>never ends</translation>
    </message>
    <message>
        <source>没有 #endif 将其结束: 头文件不完整</source>
        <comment>BlockNeverClosed</comment>
        <translation>no #endif closes it: the header is cut off</translation>
    </message>
    <message>
        <source>%3位于第 %2 行的 &quot;%1&quot; 之下，导入无法判断该条件</source>
        <comment>UnderUndecided</comment>
        <translation>%3 under &quot;%1&quot; on line %2, which the import cannot evaluate</translation>
    </message>
    <message>
        <source>定义</source>
        <comment>WordDefined</comment>
        <translation>defined</translation>
    </message>
    <message>
        <source>取消定义</source>
        <comment>WordUndefined</comment>
        <translation>undefined</translation>
    </message>
    <message>
        <source>其值</source>
        <comment>WordValuesAre</comment>
        <translation>its values are</translation>
    </message>
    <message>
        <source>第 %1 项</source>
        <comment>WordEntryIs</comment>
        <translation>entry %1 is</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 会使编译停止</source>
        <comment>ErrorStopsCompiler</comment>
        <translation>&quot;%1&quot; stops the compiler</translation>
    </message>
    <message>
        <source>没有对应的 #if</source>
        <comment>NoIfOpensIt</comment>
        <translation>no #if opens it</translation>
    </message>
    <message>
        <source>位于第 %2 行 &quot;%1&quot; 的 #else 之后</source>
        <comment>FollowsElse</comment>
        <translation>follows the #else of &quot;%1&quot; on line %2</translation>
    </message>
    <message>
        <source>是函数式宏，不是数字</source>
        <comment>FunctionLikeMacro</comment>
        <translation>a function-like macro, not a number</translation>
    </message>
    <message>
        <source>定义时没有值</source>
        <comment>DefinedWithoutValue</comment>
        <translation>defined without a value</translation>
    </message>
    <message>
        <source>再次定义为 %1，之前在第 %3 行定义为 %2</source>
        <comment>DefinedAgainAs</comment>
        <translation>defined again as %1 after %2 on line %3</translation>
    </message>
    <message>
        <source>第 %1 字节: %2</source>
        <comment>InByte</comment>
        <translation>byte %1: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>InArray</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>文本在 %1 中结束: 头文件不完整</source>
        <comment>TextEndsInside</comment>
        <translation>the text ends inside %1: the header is cut off</translation>
    </message>
    <message>
        <source>%1 不是 %2 的列表</source>
        <comment>NotAListOf</comment>
        <translation>%1 is not a list of %2</translation>
    </message>
    <message>
        <source>5 个数字</source>
        <comment>ShapeFiveNumbers</comment>
        <translation>5 numbers</translation>
    </message>
    <message>
        <source>6 个通道、每个 5 个数字</source>
        <comment>ShapeSixPipes</comment>
        <translation>6 pipes of 5 numbers</translation>
    </message>
    <message>
        <source>文本在 zr540_init_table 的第 %1 项之后结束: 头文件不完整</source>
        <comment>TableEndsAfterEntry</comment>
        <translation>the text ends after entry %1 of zr540_init_table: the header is cut off</translation>
    </message>
    <message>
        <source>第 %1 项不是 {register, value} 对</source>
        <comment>EntryNotAPair</comment>
        <translation>entry %1 is not a {register, value} pair</translation>
    </message>
    <message>
        <source>第 %1 项: %2</source>
        <comment>InEntry</comment>
        <translation>entry %1: %2</translation>
    </message>
    <message>
        <source>%1 在第 %2 行之后再次定义</source>
        <comment>DefinedAgainAfterLine</comment>
        <translation>%1 is defined again after line %2</translation>
    </message>
    <message>
        <source>0x%1 超出 %2 的范围</source>
        <comment>DoesNotFitType</comment>
        <translation>0x%1 does not fit in %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是数字</source>
        <comment>NotANumber</comment>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>缺少 %1</source>
        <comment>DefineMissing</comment>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>0x%1 超出寄存器的一个字节</source>
        <comment>DoesNotFitByte</comment>
        <translation>0x%1 does not fit in the register&apos;s byte</translation>
    </message>
    <message>
        <source>0x%1 不是地址字节</source>
        <comment>NotAddressByte</comment>
        <translation>0x%1 is not an address byte</translation>
    </message>
    <message>
        <source>通道 1 到 5 共用 Addr[39:8]，但通道 %1 为 %2，而通道 1 为 %3</source>
        <comment>PipesShareAddress</comment>
        <translation>pipes 1 to 5 share Addr[39:8], but pipe %1 has %2 where pipe 1 has %3</translation>
    </message>
    <message>
        <source>第 0 位为 0，但通道 0 总在接收</source>
        <comment>PipeZeroAlwaysListens</comment>
        <translation>bit 0 is clear, but pipe 0 always listens</translation>
    </message>
    <message>
        <source>注释块的 %1 为 &quot;%2&quot;，不是 0x7F 这样的字节</source>
        <comment>CommentSeedNotByte</comment>
        <translation>the comment block&apos;s %1 is &quot;%2&quot;, not a byte such as 0x7F</translation>
    </message>
    <message>
        <source>芯片模式 K3M 总以种子 0x%1 白化，头文件无法说明配置自身的种子；whiteInit 沿用第一个预设的 &quot;%2&quot;</source>
        <comment>SeedKeptFromPreset</comment>
        <translation>chip mode K3M always whitens with the seed 0x%1, so the header does not tell the configuration&apos;s own seed; whiteInit keeps &quot;%2&quot; of the first preset</translation>
    </message>
    <message>
        <source>注释块的 Multi-pipe 为 &quot;%1&quot;，既不是 enable 也不是 disable</source>
        <comment>CommentMultiPipeUnclear</comment>
        <translation>the comment block&apos;s Multi-pipe is &quot;%1&quot;, neither enable nor disable</translation>
    </message>
    <message>
        <source>没有注释块说明多通道接收是否打开；enMultiPipe 沿用第一个预设的 %1</source>
        <comment>MultiPipeKeptFromPreset</comment>
        <translation>no comment block tells whether multi-pipe reception is on; enMultiPipe keeps %1 of the first preset</translation>
    </message>
    <message>
        <source>注释块的 %1 为 &quot;%2&quot;，既不是 &quot;none&quot; 也不是 1 到 5 的通道号</source>
        <comment>CommentSelectionUnclear</comment>
        <translation>the comment block&apos;s %1 is &quot;%2&quot;, neither &quot;none&quot; nor pipe numbers 1 to 5</translation>
    </message>
    <message>
        <source>多通道接收已关闭，头文件无法说明地址编辑器选中了通道 1 到 5 中的哪些；按第一个预设，五个全部选中</source>
        <comment>SelectionKeptFromPreset</comment>
        <translation>multi-pipe reception is off, so the header does not tell which of pipes 1 to 5 the address editor had selected; all five are, as in the first preset</translation>
    </message>
    <message>
        <source>%1 Hz 不是整数 MHz</source>
        <comment>NotWholeMegahertz</comment>
        <translation>%1 Hz is not a whole number of MHz</translation>
    </message>
    <message>
        <source>缺少 %1，也没有注释块给出 SPI 时钟；spiClk 沿用第一个预设的 %2</source>
        <comment>SpiClockKeptFromPreset</comment>
        <translation>%1 is missing and no comment block names the SPI clock; spiClk keeps %2 of the first preset</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>RequestField</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>0x%1 置位了保留位 0x%2</source>
        <comment>ReservedBitsSet</comment>
        <translation>0x%1 sets reserved bits 0x%2</translation>
    </message>
    <message>
        <source>0x%1 与头文件的其余部分不符，其余部分给出 0x%2</source>
        <comment>DisagreesWithHeader</comment>
        <translation>0x%1 disagrees with the rest of the header, which gives 0x%2</translation>
    </message>
    <message>
        <source>本工具不写入 %1: ZR540_VAL_、ZR540_CFG_、ZR540_REG_、ZR540_STATUS_ 和 ZR540_CMD_ 系列的名称属于本工具；自己的定义请另取名称</source>
        <comment>NotToolsDefine</comment>
        <translation>the tool writes no %1: names of the ZR540_VAL_, ZR540_CFG_, ZR540_REG_, ZR540_STATUS_ and ZR540_CMD_ families are the tool&apos;s; give a define of your own another name</translation>
    </message>
    <message>
        <source>%1 与寄存器不符，寄存器给出 %2</source>
        <comment>DefineDisagrees</comment>
        <translation>%1 disagrees with the registers, which give %2</translation>
    </message>
    <message>
        <source>缺少 %1；寄存器给出 %2</source>
        <comment>DefineMissingRegistersGive</comment>
        <translation>%1 is missing; the registers give %2</translation>
    </message>
    <message>
        <source>注释块已过时: 其中 %1 为 &quot;%2&quot;，而 %3 给出 &quot;%4&quot;；以寄存器为准</source>
        <comment>CommentOutOfDate</comment>
        <translation>the comment block is out of date: it says %1 &quot;%2&quot;, but %3 give &quot;%4&quot;; the registers are taken</translation>
    </message>
    <message>
        <source>注释块已过时: 其中 %1 为 &quot;%2&quot;，而 %3 给出 &quot;%4&quot;；以寄存器为准</source>
        <comment>CommentOutOfDateOne</comment>
        <translation>the comment block is out of date: it says %1 &quot;%2&quot;, but %3 gives &quot;%4&quot;; the registers are taken</translation>
    </message>
    <message>
        <source>%1（第 %2 行）</source>
        <comment>HolderAtLine</comment>
        <translation>%1 (line %2)</translation>
    </message>
    <message>
        <source>%1 和 %2</source>
        <comment>HoldersBoth</comment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 是头文件自己的定义，不属于本工具: 配置不保留它，由配置生成的头文件也不会有它</source>
        <comment>OwnDefine</comment>
        <translation>%1 is the header&apos;s own define, not the tool&apos;s: the configuration does not keep it, and a header written from it will not have it</translation>
    </message>
    <message>
        <source>没有定义 ZR540_VAL_ 寄存器值: 不是 ZR540 寄存器头文件</source>
        <comment>NoRegisterValues</comment>
        <translation>defines no ZR540_VAL_ register values: not a ZR540 register header</translation>
    </message>
    <message>
        <source>%1 是 zr540_init_table 的第 %2 项，而%5将其写为共 %4 项中的第 %3 项</source>
        <comment>EntryMoved</comment>
        <translation>%1 is entry %2 of zr540_init_table, where %5 writes it as entry %3 of %4</translation>
    </message>
    <message>
        <source>zr540_init_table 的第 %1 项为 %2，而%4写入 %3</source>
        <comment>EntryValue</comment>
        <translation>entry %1 of zr540_init_table is %2, where %4 writes %3</translation>
    </message>
    <message>
        <source>zr540_init_table 缺少 %1，即%4写入的 %3 项中的第 %2 项</source>
        <comment>EntryMissing</comment>
        <translation>zr540_init_table lacks %1, entry %2 of the %3 that %4 writes</translation>
    </message>
    <message>
        <source>zr540_init_table 的第 %1 项 %2 第二次写入 %3，而%4不会这样写</source>
        <comment>EntryTwice</comment>
        <translation>entry %1 of zr540_init_table, %2, writes %3 a second time, which %4 does not</translation>
    </message>
    <message>
        <source>zr540_init_table 的第 %1 项 %2 不属于%4写入的 %3 项</source>
        <comment>EntryExtra</comment>
        <translation>entry %1 of zr540_init_table, %2, is none of the %3 that %4 writes</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>第 %1 行: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>%1: 文件不存在</source>
        <translation>%1: no such file</translation>
    </message>
    <message>
        <source>%1: 文件不存在，已从最近文件中移除</source>
        <translation>%1: no such file; it was removed from the recent files</translation>
    </message>
    <message>
        <source>%1 不是转储行：一行应为 &quot;ZR540 0x地址 名称 0x值&quot;（zr540_dump）、&quot;名称[0x地址] = 0x值&quot;（寄存器页）、十六进制的 &quot;地址: 值&quot; 或 &quot;地址 值&quot;，或十六进制表格行 &quot;地址: 字节 字节 ...&quot;</source>
        <comment>DumpNoLine</comment>
        <translation>%1 is no dump line: a line is &quot;ZR540 0xADDRESS NAME 0xVALUE&quot; (zr540_dump), &quot;NAME[0xADDRESS] = 0xVALUE&quot; (the Registers tab), &quot;ADDRESS: VALUE&quot; or &quot;ADDRESS VALUE&quot; in hex, or a hex table row &quot;ADDRESS: BYTE BYTE ...&quot;</translation>
    </message>
    <message>
        <source>zr540_dump() 的一行有四个词：&quot;ZR540 0x地址 名称 0x值&quot;</source>
        <comment>DumpLineWords</comment>
        <translation>a zr540_dump() line has four words, &quot;ZR540 0xADDRESS NAME 0xVALUE&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是 0x01 这样的地址</source>
        <comment>DumpNoAddress</comment>
        <translation>&quot;%1&quot; is no address such as 0x01</translation>
    </message>
    <message>
        <source>%1 不是 ZR540 的寄存器</source>
        <comment>DumpNoRegister</comment>
        <translation>%1 is no register of the ZR540</translation>
    </message>
    <message>
        <source>%1 的地址是 0x%2，而不是 %3</source>
        <comment>DumpRegisterAt</comment>
        <translation>%1 is at 0x%2, not %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是 0x30 这样的值</source>
        <comment>DumpNoValue</comment>
        <translation>&quot;%1&quot; is no value such as 0x30</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是 %2[0x%3] 这样带地址的寄存器</source>
        <comment>DumpNoRegisterWithAddress</comment>
        <translation>&quot;%1&quot; is no register with its address such as %2[0x%3]</translation>
    </message>
    <message>
        <source>%1 后面没有 &quot;= 0x值&quot;</source>
        <comment>DumpNoEqualsValue</comment>
        <translation>%1 is followed by no &quot;= 0xVALUE&quot;</translation>
    </message>
    <message>
        <source>%1 后面没有 0x30 这样的值</source>
        <comment>DumpNameWithoutValue</comment>
        <translation>%1 is followed by no value such as 0x30</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是 %2 的位域，位域应如 %3=1</source>
        <comment>DumpNoBitField</comment>
        <translation>&quot;%1&quot; is no bit field of %2 such as %3=1</translation>
    </message>
    <message>
        <source>&quot;%1&quot;：%2 不是数字</source>
        <comment>DumpFieldNotNumber</comment>
        <translation>&quot;%1&quot;: %2 is no number</translation>
    </message>
    <message>
        <source>%1 与值 %2 不符，该值的 %3 为 %4</source>
        <comment>DumpFieldDisagrees</comment>
        <translation>%1 disagrees with the value %2, whose %3 is %4</translation>
    </message>
    <message>
        <source>%1 不是寄存器地址：地址范围为 0x00 到 0x%2</source>
        <comment>DumpNoRegisterAddress</comment>
        <translation>%1 is no register address: the addresses run from 0x00 to 0x%2</translation>
    </message>
    <message>
        <source>地址 %1 后面没有值</source>
        <comment>DumpAddressWithoutValue</comment>
        <translation>the address %1 is followed by no value</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是十六进制值</source>
        <comment>DumpNoHexValue</comment>
        <translation>&quot;%1&quot; is no hex value</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是两位十六进制数字的字节：十六进制表格行由字节组成</source>
        <comment>DumpNoTableByte</comment>
        <translation>&quot;%1&quot; is no byte of two hex digits: a hex table row holds bytes</translation>
    </message>
    <message>
        <source>该行在 %1 中间结束：只有 %2 个字节，它需要 %3 个</source>
        <comment>DumpRowEndsInside</comment>
        <translation>the row ends inside %1: %2 of its %3 bytes</translation>
    </message>
    <message>
        <source>该行超出了地址 0x%1</source>
        <comment>DumpRowPastEnd</comment>
        <translation>the row runs past address 0x%1</translation>
    </message>
    <message>
        <source>%1 超出了寄存器的 %2 个字节</source>
        <comment>DumpTooWideForByte</comment>
        <translation>%1 does not fit in the register&apos;s %2 byte</translation>
    </message>
    <message>
        <source>%1 超出了寄存器的 %2 个字节</source>
        <comment>DumpTooWideForBytes</comment>
        <translation>%1 does not fit in the register&apos;s %2 bytes</translation>
    </message>
    <message>
        <source>%1 有 %2 位十六进制数字：%3 占 %4 个字节，Addr[39:32] 在前，应写成 %5 位数字或 %4 个字节的表格行</source>
        <comment>DumpAddressDigits</comment>
        <translation>%1 has %2 hex digits: %3 takes %4 bytes, Addr[39:32] first, as %5 digits or a table row of %4 bytes</translation>
    </message>
    <message>
        <source>此处为 0x%1，第 %3 行为 0x%2</source>
        <comment>DumpValuesDiffer</comment>
        <translation>0x%1 here, 0x%2 on line %3</translation>
    </message>
    <message>
        <source>0x%1 不是 ZR540 的寄存器；已跳过</source>
        <comment>DumpNoRegisterSkipped</comment>
        <translation>0x%1 is no register of the ZR540; skipped</translation>
    </message>
    <message>
        <source>0x%1 到 0x%2 不是 ZR540 的寄存器；已跳过</source>
        <comment>DumpNoRegistersSkipped</comment>
        <translation>0x%1 to 0x%2 are no registers of the ZR540; skipped</translation>
    </message>
    <message>
        <source>大于 %1 KiB：不是寄存器转储</source>
        <comment>DumpTooLarge</comment>
        <translation>larger than %1 KiB: not a register dump</translation>
    </message>
    <message>
        <source>第 %1 字节处有二进制字节：不是寄存器转储</source>
        <comment>DumpBinary</comment>
        <translation>binary bytes at byte %1: not a register dump</translation>
    </message>
    <message>
        <source>没有寄存器值：不是 ZR540 的寄存器转储</source>
        <comment>DumpNoRegisterValues</comment>
        <translation>holds no register values: not a register dump of the ZR540</translation>
    </message>
    <message>
        <source>保留位 %1 = %2；配置写入 0</source>
        <comment>DumpReservedBitSays</comment>
        <translation>reserved bit %1 = %2; the configuration writes 0</translation>
    </message>
    <message>
        <source>保留位 %1 = %2；配置写入 0</source>
        <comment>DumpReservedBitsSay</comment>
        <translation>reserved bits %1 = %2; the configuration writes 0</translation>
    </message>
    <message>
        <source>%1 = %2，%3；配置为 %4</source>
        <comment>DumpMeaningSays</comment>
        <translation>%1 = %2, %3; the configuration says %4</translation>
    </message>
    <message>
        <source>%1 = %2；配置为 %3</source>
        <comment>DumpValueSays</comment>
        <translation>%1 = %2; the configuration says %3</translation>
    </message>
    <message>
        <source>缺少 %1：配置需要 zr540_init() 写入的每个寄存器</source>
        <comment>DumpLacksRegisters</comment>
        <translation>lacks %1: a configuration needs every register zr540_init() writes</translation>
    </message>
    <message>
        <source>0x%1 不是任何配置会写入的值：%2</source>
        <comment>DumpNoConfiguredValue</comment>
        <translation>0x%1 is no value a configuration writes: %2</translation>
    </message>
    <message>
        <source>芯片模式 K3M 总以种子 0x%1 白化，因此转储无法说明配置自己的种子；whiteInit 沿用第一个预设的 &quot;%2&quot;</source>
        <comment>DumpSeedKeptFromPreset</comment>
        <translation>chip mode K3M always whitens with the seed 0x%1, so the dump does not tell the configuration&apos;s own seed; whiteInit keeps &quot;%2&quot; of the first preset</translation>
    </message>
    <message>
        <source>通道 1 到 5 都未接收，因此转储无法说明多通道接收是否开启；enMultiPipe 沿用第一个预设的 %1</source>
        <comment>DumpMultiPipeKeptFromPreset</comment>
        <translation>no pipe 1 to 5 listens, so the dump does not tell whether multi-pipe reception is on; enMultiPipe keeps %1 of the first preset</translation>
    </message>
    <message>
        <source>多通道接收已关闭，因此转储无法说明地址编辑器选中了通道 1 到 5 中的哪些；如同第一个预设，五个都选中</source>
        <comment>DumpSelectionKeptFromPreset</comment>
        <translation>multi-pipe reception is off, so the dump does not tell which of pipes 1 to 5 the address editor had selected; all five are, as in the first preset</translation>
    </message>
    <message>
        <source>没有寄存器保存 SPI 时钟；spiClk 沿用第一个预设的 %1</source>
        <comment>DumpSpiClockKeptFromPreset</comment>
        <translation>no register holds the SPI clock; spiClk keeps %1 of the first preset</translation>
    </message>
</context>
<context>
    <name>TimingHelp</name>
    <message>
        <source>●enhance发送端：TRxDelay = 0us,  RxTimeout =  Trxesc + Ttxsetup + Twritefifo + Tota + 100us</source>
        <translation>●enhance transmitter: TRxDelay = 0us,  RxTimeout =  Trxesc + Ttxsetup + Twritefifo + Tota + 100us</translation>
    </message>
    <message>
        <source>●enhance接收端：TRxDelay =  Twritefifo * 1.1， RxTimeout = 0us</source>
        <translation>●enhance receiver: TRxDelay =  Twritefifo * 1.1, RxTimeout = 0us</translation>
    </message>
</context>
<context>
    <name>zr::ui::AddressTab</name>
    <message>
        <source>左侧点击可选择Pipe</source>
        <translation>Click a Pipe on the left to select it</translation>
    </message>
    <message>
        <source>TX 地址第 %1 字节，共 %2 字节</source>
        <translation>TX address byte %1 of %2</translation>
    </message>
    <message>
        <source>RX 地址第 %1 字节，共 %2 字节</source>
        <translation>RX address byte %1 of %2</translation>
    </message>
</context>
<context>
    <name>zr::ui::BasicSettingTab</name>
    <message>
        <source>导出配置文件</source>
        <translation>Export Config</translation>
    </message>
    <message>
        <source>导出工程代码</source>
        <translation>Export Project</translation>
    </message>
</context>
<context>
    <name>zr::ui::CodePreview</name>
    <message>
        <source>导出头文件</source>
        <translation>Export Header</translation>
    </message>
    <message>
        <source>代码预览</source>
        <translation>Code Preview</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制成功</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>头文件代码</source>
        <translation>Header code</translation>
    </message>
    <message>
        <source>C 头文件 (*.h)</source>
        <translation>C header (*.h)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>zr::ui::ConfigListModel</name>
    <message>
        <source>第 %1 行</source>
        <translation>Row %1</translation>
    </message>
</context>
<context>
    <name>zr::ui::DocumentActions</name>
    <message>
        <source>自动保存失败:</source>
        <translation>Autosave failed: </translation>
    </message>
    <message>
        <source>打开配置文件...</source>
        <translation>Open Configuration File...</translation>
    </message>
    <message>
        <source>打开配置文件 (Ctrl+O)</source>
        <translation>Open configuration file (Ctrl+O)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存配置文件 (Ctrl+S)</source>
        <translation>Save configuration file (Ctrl+S)</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>另存为 (Ctrl+Shift+S)</source>
        <translation>Save as (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>没有最近打开的文件</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>打开配置文件失败:</source>
        <translation>Opening the configuration file failed: </translation>
    </message>
    <message>
        <source>已忽略未知的键:</source>
        <translation>Unknown keys were ignored: </translation>
    </message>
    <message>
        <source>保存配置文件失败:</source>
        <translation>Saving the configuration file failed: </translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>恢复配置失败:</source>
        <translation>Restoring the configuration failed: </translation>
    </message>
    <message>
        <source>导入头文件...</source>
        <translation>Import Header File...</translation>
    </message>
    <message>
        <source>导入头文件</source>
        <translation>Import register header</translation>
    </message>
    <message>
        <source>导入头文件失败:</source>
        <translation>Importing the header file failed: </translation>
    </message>
    <message>
        <source>导入成功，请注意:</source>
        <translation>Imported, with these warnings: </translation>
    </message>
    <message>
        <source>%1 (imported)</source>
        <translation>%1 (imported)</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>zr::ui::DumpComparisonDialog</name>
    <message>
        <source>与转储比较</source>
        <translation>Compare with a Dump</translation>
    </message>
    <message>
        <source>粘贴开发板上 zr540_dump() 打印的行、寄存器页复制的文本、“地址: 值”行或十六进制表，或者打开一个文件。</source>
        <translation>Paste the lines zr540_dump() prints on the board, the Registers tab&apos;s copied text, &quot;ADDRESS: VALUE&quot; lines or a hex table, or open a file.</translation>
    </message>
    <message>
        <source>寄存器转储</source>
        <translation>Register dump</translation>
    </message>
    <message>
        <source>打开文件...</source>
        <translation>Open File...</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>打开寄存器转储</source>
        <translation>Open Register Dump</translation>
    </message>
    <message>
        <source>文本文件 (*.txt *.log);;所有文件 (*)</source>
        <translation>Text files (*.txt *.log);;All files (*)</translation>
    </message>
    <message>
        <source>粘贴的转储</source>
        <translation>pasted dump</translation>
    </message>
    <message>
        <source>无法打开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 大于 1 MiB，不是寄存器转储</source>
        <translation>%1 is larger than 1 MiB: not a register dump</translation>
    </message>
</context>
<context>
    <name>zr::ui::DumpComparisonModel</name>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>配置值</source>
        <translation>Configured</translation>
    </message>
    <message>
        <source>芯片值</source>
        <translation>Chip</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>%1: 无</source>
        <translation>%1: none</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>不在转储中</source>
        <translation>not in the dump</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>agrees</translation>
    </message>
    <message>
        <source>不同的位域：%1</source>
        <translation>bit fields that differ: %1</translation>
    </message>
    <message>
        <source>未比较：转储中没有这个寄存器</source>
        <translation>not compared: the dump lacks this register</translation>
    </message>
    <message>
        <source>只显示：芯片在运行时改变它</source>
        <translation>shown only: the chip changes it at run time</translation>
    </message>
    <message>
        <source>%1（来自 %2）</source>
        <translation>%1 (from %2)</translation>
    </message>
</context>
<context>
    <name>zr::ui::DumpComparisonPanel</name>
    <message>
        <source>转储未读入：</source>
        <translation>The dump was not read:</translation>
    </message>
    <message>
        <source>%1：芯片与配置不同。不同的寄存器：%2（位域：%3）；一致：%4；不在转储中、未比较：%5。</source>
        <translation>%1: the chip differs from the configuration. Registers that differ: %2 (bit fields: %3); agreeing: %4; not in the dump, not compared: %5.</translation>
    </message>
    <message>
        <source>%1：转储中的每个寄存器都与配置一致。一致：%2；不在转储中、未比较：%3。</source>
        <translation>%1: every register in the dump agrees with the configuration. Agreeing: %2; not in the dump, not compared: %3.</translation>
    </message>
    <message>
        <source>与转储比较...</source>
        <translation>Compare with a Dump...</translation>
    </message>
    <message>
        <source>清除比较</source>
        <translation>Clear Comparison</translation>
    </message>
    <message>
        <source>与转储的比较</source>
        <translation>Comparison with the dump</translation>
    </message>
    <message>
        <source>比较摘要</source>
        <translation>Comparison summary</translation>
    </message>
    <message>
        <source>转储的问题</source>
        <translation>Problems of the dump</translation>
    </message>
</context>
<context>
    <name>zr::ui::FrameDiagram</name>
    <message>
        <source>帧格式（%1，%2）</source>
        <translation>Frame format (%1, %2)</translation>
    </message>
</context>
<context>
    <name>zr::ui::HistoryActions</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>zr::ui::HomePage</name>
    <message>
        <source>ZR540 配置页</source>
        <translation>ZR540 configuration page</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Registers</translation>
    </message>
</context>
<context>
    <name>zr::ui::LanguageChoice</name>
    <message>
        <source>无法保存语言设置:</source>
        <translation>The language choice could not be kept: </translation>
    </message>
</context>
<context>
    <name>zr::ui::MessageNotice</name>
    <message>
        <source>单击关闭</source>
        <translation>Click to close</translation>
    </message>
</context>
<context>
    <name>zr::ui::MultiPipeAddressEditor</name>
    <message>
        <source>多通道接收地址</source>
        <translation>Multi-pipe receive address</translation>
    </message>
    <message>
        <source>Pipe1 至 Pipe5 共用地址第 %1 字节，共 5 字节</source>
        <translation>Address byte %1 of 5, shared by Pipe1 to Pipe5</translation>
    </message>
    <message>
        <source>%1 地址第 5 字节，共 5 字节</source>
        <translation>%1 address byte 5 of 5</translation>
    </message>
</context>
<context>
    <name>zr::ui::RegisterModel</name>
    <message>
        <source>手动PID</source>
        <translation>Manual PID</translation>
    </message>
    <message>
        <source>TX 地址第 %1 字节</source>
        <translation>TX address byte %1</translation>
    </message>
    <message>
        <source>RX 地址第 %1 字节</source>
        <translation>RX address byte %1</translation>
    </message>
    <message>
        <source>多通道地址 Addr[%1:%2]</source>
        <translation>Multi-pipe address Addr[%1:%2]</translation>
    </message>
    <message>
        <source>Pipe0（总在接收）</source>
        <translation>Pipe0 (always listening)</translation>
    </message>
    <message>
        <source>Pipe%1 选中</source>
        <translation>Pipe%1 selected</translation>
    </message>
    <message>
        <source>WorkMode 的规则</source>
        <translation>the WorkMode rule</translation>
    </message>
    <message>
        <source>预设: 白化种子</source>
        <translation>preset: whitening seed</translation>
    </message>
    <message>
        <source>预设: 编码方式</source>
        <translation>preset: coding</translation>
    </message>
    <message>
        <source>预设: 头字节数</source>
        <translation>preset: header byte count</translation>
    </message>
    <message>
        <source>预设: 头字节 0</source>
        <translation>preset: header byte 0</translation>
    </message>
    <message>
        <source>预设: 头字节 1</source>
        <translation>preset: header byte 1</translation>
    </message>
    <message>
        <source>预设: 长度过滤</source>
        <translation>preset: length filter</translation>
    </message>
    <message>
        <source>预设: 白名单偏移</source>
        <translation>preset: white-list offset</translation>
    </message>
    <message>
        <source>预设: 白名单匹配方式</source>
        <translation>preset: white-list match mode</translation>
    </message>
    <message>
        <source>预设: 白名单长度</source>
        <translation>preset: white-list length</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>preset</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1: 无</source>
        <translation>%1: none</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>寄存器 / 位域</source>
        <translation>Register / field</translation>
    </message>
    <message>
        <source>地址 / 位</source>
        <translation>Address / bits</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>二进制</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>设置来源</source>
        <translation>Set by</translation>
    </message>
</context>
<context>
    <name>zr::ui::RegistersTab</name>
    <message>
        <source>空中时间: 该芯片模式或数据速率没有帧格式。</source>
        <translation>On air: the chip mode or the data rate has no framing.</translation>
    </message>
    <message>
        <source>空中时间: 一个数据包 %1 µs，一个应答 %2 µs。</source>
        <translation>On air: one packet %1 µs, an acknowledgement %2 µs.</translation>
    </message>
    <message>
        <source>空中时间: 一个数据包 %1 µs，没有应答。</source>
        <translation>On air: one packet %1 µs, no acknowledgement.</translation>
    </message>
    <message>
        <source>用尽全部重发的一次传输: %1 µs。有效载荷速率: 有应答时 %2 kbit/s，无应答时 %3 kbit/s。</source>
        <translation>One transfer with every retransmission used: %1 µs. Payload rate: %2 kbit/s with acknowledgements, %3 kbit/s without.</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source>寄存器显示的是最近一次有效的配置。</source>
        <translation>The registers show the last valid configuration.</translation>
    </message>
</context>
<context>
    <name>zr::ui::ServiceDialog</name>
    <message>
        <source>地址须以 http:// 或 https:// 开头</source>
        <translation>The address must start with http:// or https://</translation>
    </message>
    <message>
        <source>地址中缺少主机名</source>
        <translation>The address names no host</translation>
    </message>
    <message>
        <source>地址中不能含用户名或密码，请改用令牌文件</source>
        <translation>The address must not hold a user name or password; use a token file</translation>
    </message>
    <message>
        <source>地址中不能含查询或片段（? 或 #）</source>
        <translation>The address must not hold a query or fragment (? or #)</translation>
    </message>
    <message>
        <source>生成服务…</source>
        <translation>Generation service…</translation>
    </message>
    <message>
        <source>生成服务</source>
        <translation>Generation service</translation>
    </message>
    <message>
        <source>服务地址:</source>
        <translation>Service address:</translation>
    </message>
    <message>
        <source>留空即使用内置服务。</source>
        <translation>Leave it empty for the built-in service.</translation>
    </message>
    <message>
        <source>令牌文件（可选）:</source>
        <translation>Token file (optional):</translation>
    </message>
    <message>
        <source>服务要求令牌时，填写保存令牌的文件；令牌本身不会被保存。</source>
        <translation>If the service wants a token, name the file that holds it; the token itself is not stored.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>恢复内置服务</source>
        <translation>Use the built-in service</translation>
    </message>
    <message>
        <source>无法读取令牌文件 %1</source>
        <translation>The token file %1 cannot be read</translation>
    </message>
    <message>
        <source>设置无法保存，仅本次运行有效</source>
        <translation>The setting could not be stored; it holds for this run only</translation>
    </message>
</context>
</TS>
