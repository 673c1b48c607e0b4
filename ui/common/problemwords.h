#pragma once
// The window's words for the problems the configuration core and the generator report as
// values (config/problem.h): the same problem in the interface's language, for every notice
// that tells one. `zr540` words them in English through config::describe.
#include "config/configfile.h"
#include "config/problem.h"
#include "flows/filereport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace zr::ui {

class ProblemWords final {
    Q_DECLARE_TR_FUNCTIONS(Problems)
public:
    // The problem worded, its arguments and parts in place.
    static QString of(const config::Problem& problem);
    // "line 12: RF_CH: reason", "channel (Channel): reason" or the reason alone.
    static QString of(const config::FileProblem& problem);
    // One line per problem, each after `fileName` as zr540 prints them: "radio.zr540: field: reason".
    static QStringList linesOf(const QString& fileName, const std::vector<config::FileProblem>& problems);
    // A file's report: the reason it could not be read, or its problems a line each.
    static QString of(const flows::FileReport& report);
    // The untranslated pattern of a problem, Chinese as the sources write it, and its
    // disambiguation (the problem's name); nullptr for a problem without one (which the
    // language test refuses).
    struct SourceText {
        const char* source;
        const char* comment;
    };
    static SourceText sourcePatternOf(config::ProblemId id);
};

} // namespace zr::ui
