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
    <name>zr::ui::FrameDiagram</name>
    <message>
        <source>帧格式 %1</source>
        <translation>Frame format %1</translation>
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
    <name>zr::ui::RegisterModel</name>
    <message>
        <source>%1: none</source>
        <translation>%1: none</translation>
    </message>
    <message>
        <source>Register / field</source>
        <translation>Register / field</translation>
    </message>
    <message>
        <source>Address / bits</source>
        <translation>Address / bits</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>Set by</source>
        <translation>Set by</translation>
    </message>
    <message>
        <source>手动PID</source>
        <translation>Manual PID</translation>
    </message>
</context>
<context>
    <name>zr::ui::RegistersTab</name>
    <message>
        <source>On air: the chip mode or the data rate has no framing.</source>
        <translation>On air: the chip mode or the data rate has no framing.</translation>
    </message>
    <message>
        <source>On air: one packet %1 µs, an acknowledgement %2 µs.</source>
        <translation>On air: one packet %1 µs, an acknowledgement %2 µs.</translation>
    </message>
    <message>
        <source>On air: one packet %1 µs, no acknowledgement.</source>
        <translation>On air: one packet %1 µs, no acknowledgement.</translation>
    </message>
    <message>
        <source>One transfer with every retransmission used: %1 µs. Payload rate: %2 kbit/s with acknowledgements, %3 kbit/s without.</source>
        <translation>One transfer with every retransmission used: %1 µs. Payload rate: %2 kbit/s with acknowledgements, %3 kbit/s without.</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source>The registers show the last valid configuration.</source>
        <translation>The registers show the last valid configuration.</translation>
    </message>
</context>
</TS>
