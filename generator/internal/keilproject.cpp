/*
 * Builds the text of the two Keil project files by string formatting, with no XML library. Both
 * writers work the same way: a fixed head carrying the target name, then the groups and files
 * taken from one shared source table, then the closing tags. A file added to that table therefore
 * reaches both outputs, grouped and ordered alike. Nothing is read from the radio configuration,
 * so the two texts are the same for every configuration. Group names and paths are inserted
 * without XML escaping, so table entries must not contain characters such as & or <.
 */
#include "generator/internal/keilproject.h"

#include <utility>
#include <vector>
#include <fmt/format.h>

namespace zr::generator {

namespace {

// (group, file path relative to Project/, Keil file type: 1 C source, 5 header)
struct SourceEntry {
    std::string_view group;
    std::string_view path;
    int type;
};

// These paths must name the files that projectfiles.cpp puts into the archive: seen from Project/,
// ..\User\main.c is the archive's User/main.c. A file renamed in one place alone leaves the
// project pointing at nothing. Entries of one group must stay next to each other, because groups()
// compares neighbours only.
constexpr SourceEntry kSources[] = {
    {"User", "..\\User\\main.c", 1},
    {"User", "..\\User\\startup.c", 1},
    {"User", "..\\User\\zr540_port.c", 1},
    {"Driver", "..\\Driver\\zr540.c", 1},
    {"Driver", "..\\Driver\\zr540.h", 5},
    {"Driver", "..\\Driver\\easy_reg.h", 5},
};

// The text after the last backslash. In ..\User\main.c that backslash has index 7, so the copy
// starts at 8 and gives main.c. Without a backslash rfind returns npos, and npos + 1 wraps to 0,
// so the whole path comes back.
std::string fileNameOf(std::string_view path)
{
    return std::string(path.substr(path.rfind('\\') + 1));
}

// The group names in table order, here User and then Driver.
std::vector<std::string_view> groups()
{
    std::vector<std::string_view> names;
    for (const auto& s : kSources) {
        // Comparing with the last name alone is enough while a group's entries are adjacent. If
        // the table went User, Driver, User, the name User would be listed twice, and the writers
        // would then output all of its files twice.
        if (names.empty() || names.back() != s.group)
            names.push_back(s.group);
    }
    return names;
}

} // namespace

std::string writeUvprojx()
{
    // The XML declaration has to be the very first text of the file, so the raw string starts
    // right after its opening parenthesis. The text passes through fmt, where {0} is the target
    // name, so a literal brace added here must be doubled. The memory layout appears twice, in Cpu
    // and in OnChipMemories: 0x40000 bytes (256 KiB) of flash at 0 and 0x20000 bytes (128 KiB) of
    // RAM at 0x20000000. Change both together. The head ends with Groups still open for the loop
    // below.
    std::string x = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<Project xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="project_projx.xsd">
  <SchemaVersion>2.1</SchemaVersion>
  <Header>### uVision Project, (C) Keil Software</Header>
  <Targets>
    <Target>
      <TargetName>{0}</TargetName>
      <ToolsetNumber>0x4</ToolsetNumber>
      <ToolsetName>ARM-ADS</ToolsetName>
      <uAC6>1</uAC6>
      <TargetOption>
        <TargetCommonOption>
          <Device>ARMCM0</Device>
          <Vendor>ARM</Vendor>
          <PackID>ARM.CMSIS.5.9.0</PackID>
          <Cpu>IRAM(0x20000000,0x00020000) IROM(0x00000000,0x00040000) CPUTYPE("Cortex-M0") CLOCK(12000000) ESEL ELITTLE</Cpu>
          <OutputDirectory>.\Objects\</OutputDirectory>
          <OutputName>{0}</OutputName>
          <CreateExecutable>1</CreateExecutable>
          <CreateHexFile>1</CreateHexFile>
          <DebugInformation>1</DebugInformation>
          <BrowseInformation>1</BrowseInformation>
          <ListingPath>.\Listings\</ListingPath>
        </TargetCommonOption>
        <TargetArmAds>
          <ArmAdsMisc>
            <useUlib>1</useUlib>
            <OnChipMemories>
              <OCR_RVCT4>
                <Type>1</Type>
                <StartAddress>0x0</StartAddress>
                <Size>0x40000</Size>
              </OCR_RVCT4>
              <OCR_RVCT9>
                <Type>0</Type>
                <StartAddress>0x20000000</StartAddress>
                <Size>0x20000</Size>
              </OCR_RVCT9>
            </OnChipMemories>
          </ArmAdsMisc>
          <Cads>
            <Optim>2</Optim>
            <v6Lang>1</v6Lang>
            <VariousControls>
              <MiscControls></MiscControls>
              <Define></Define>
              <Undefine></Undefine>
              <IncludePath>..\Driver;..\User</IncludePath>
            </VariousControls>
          </Cads>
          <LDads>
            <umfTarg>1</umfTarg>
            <VariousControls>
              <MiscControls>--entry=Reset_Handler</MiscControls>
            </VariousControls>
          </LDads>
        </TargetArmAds>
      </TargetOption>
      <Groups>
)",
                                kKeilTargetName);
    for (const auto group : groups()) {
        x += fmt::format("        <Group>\n          <GroupName>{}</GroupName>\n          <Files>\n", group);
        // The whole table is scanned again for each group and filtered, so the files keep their
        // table order inside the group.
        for (const auto& s : kSources) {
            if (s.group != group)
                continue;
            x += fmt::format("            <File>\n"
                             "              <FileName>{}</FileName>\n"
                             "              <FileType>{}</FileType>\n"
                             "              <FilePath>{}</FilePath>\n"
                             "            </File>\n",
                             fileNameOf(s.path), s.type, s.path);
        }
        x += "          </Files>\n        </Group>\n";
    }
    // Closes the elements the head left open: Groups, Target, Targets and Project. This part does
    // not go through fmt.
    x += R"(      </Groups>
    </Target>
  </Targets>
</Project>
)";
    return x;
}

// Has the same structure as writeUvprojx, but here the groups stand directly under ProjectOpt,
// after the Target element is closed, and both groups and files carry numbers.
std::string writeUvoptx()
{
    std::string x = fmt::format(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<ProjectOpt xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="project_optx.xsd">
  <SchemaVersion>1.0</SchemaVersion>
  <Header>### uVision Project, (C) Keil Software</Header>
  <Extensions>
    <cExt>*.c</cExt>
    <aExt>*.s*; *.src; *.a*</aExt>
    <oExt>*.obj; *.o</oExt>
    <lExt>*.lib</lExt>
    <tExt>*.txt; *.h; *.inc; *.md</tExt>
    <pExt>*.plm</pExt>
    <CppX>*.cpp</CppX>
    <nMigrate>0</nMigrate>
  </Extensions>
  <DaveTm>
    <dwLowDateTime>0</dwLowDateTime>
    <dwHighDateTime>0</dwHighDateTime>
  </DaveTm>
  <Target>
    <TargetName>{0}</TargetName>
    <ToolsetNumber>0x4</ToolsetNumber>
    <ToolsetName>ARM-ADS</ToolsetName>
    <TargetOption>
      <CLKADS>12000000</CLKADS>
      <OPTTT>
        <gFlags>1</gFlags>
        <BeepAtEnd>1</BeepAtEnd>
        <RunSim>0</RunSim>
        <RunTarget>1</RunTarget>
      </OPTTT>
      <OPTFL>
        <tvExp>1</tvExp>
        <tvExpOptDlg>0</tvExpOptDlg>
        <IsCurrentTarget>1</IsCurrentTarget>
      </OPTFL>
      <DebugOpt>
        <uSim>1</uSim>
        <uTrg>0</uTrg>
      </DebugOpt>
    </TargetOption>
  </Target>
)",
                                kKeilTargetName);
    int groupNumber = 0;
    // Counts on across groups and is not reset, while both numbers start at 1 because they are
    // incremented before use. The three User files get 1 to 3 in group 1, and the Driver files get
    // 4 to 6 in group 2.
    int fileNumber = 0;
    for (const auto group : groups()) {
        ++groupNumber;
        x += fmt::format("  <Group>\n    <GroupName>{}</GroupName>\n    <tvExp>1</tvExp>\n"
                         "    <tvExpOptDlg>0</tvExpOptDlg>\n    <cbSel>0</cbSel>\n    <RteFlg>0</RteFlg>\n",
                         group);
        for (const auto& s : kSources) {
            if (s.group != group)
                continue;
            ++fileNumber;
            x += fmt::format("    <File>\n"
                             "      <GroupNumber>{}</GroupNumber>\n"
                             "      <FileNumber>{}</FileNumber>\n"
                             "      <FileType>{}</FileType>\n"
                             "      <tvExp>0</tvExp>\n"
                             "      <tvExpOptDlg>0</tvExpOptDlg>\n"
                             "      <bDave2>0</bDave2>\n"
                             "      <PathWithFileName>{}</PathWithFileName>\n"
                             "      <FilenameWithoutPath>{}</FilenameWithoutPath>\n"
                             "      <RteFlg>0</RteFlg>\n"
                             "      <bShared>0</bShared>\n"
                             "    </File>\n",
                             groupNumber, fileNumber, s.type, s.path, fileNameOf(s.path));
        }
        x += "  </Group>\n";
    }
    x += "</ProjectOpt>\n";
    return x;
}

} // namespace zr::generator
