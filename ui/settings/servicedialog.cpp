/*
 * Lets the user pick the address of the generation service and an optional token file, through a
 * menu entry that opens a modal dialog. The constructor fills the fields from the ServiceChoice,
 * and nothing goes back to it until OK reaches accept(). There the address is checked first, then
 * the token file, and only then are both handed over together. A failure at any of these steps
 * shows its reason in the dialog and leaves it open.
 */
#include "ui/settings/servicedialog.h"

#include "flows/servicechoice.h"
#include "host/serviceaddress.h"
#include "ui/common/uilog.h"
#include "ui/theme/colours.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

QString wordsOf(host::ServiceAddressProblem problem)
{
    switch (problem) {
    case host::ServiceAddressProblem::NotHttp: return ServiceDialog::tr("地址须以 http:// 或 https:// 开头");
    case host::ServiceAddressProblem::NoHost: return ServiceDialog::tr("地址中缺少主机名");
    case host::ServiceAddressProblem::HasLogin: return ServiceDialog::tr("地址中不能含用户名或密码，请改用令牌文件");
    case host::ServiceAddressProblem::HasQuery: return ServiceDialog::tr("地址中不能含查询或片段（? 或 #）");
    }
    // Reached only by a value that has no case above; the dialog would then show an empty message.
    return {};
}

// The menu entry, its text following the interface language as the window's do.
class ServiceMenuAction final : public QAction {
public:
    // The window is parent, event source and connection context, so the action goes with it. The
    // lambda holds `choice` by reference, so that object must live as long as the entry can be
    // triggered.
    ServiceMenuAction(flows::ServiceChoice& choice, QWidget* window)
        : QAction(window)
    {
        setObjectName(QStringLiteral("serviceAction"));
        retranslate();
        window->installEventFilter(this);
        connect(this, &QAction::triggered, window, [&choice, window] {
            // Built anew for each trigger, so the fields start from the current choice and the
            // texts from the current language.
            ServiceDialog dialog(choice, window);
            dialog.exec();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only observed: the base class returns false, so the window still handles
        // the language change itself.
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        return QAction::eventFilter(watched, event);
    }

private:
    void retranslate() { setText(ServiceDialog::tr("生成服务…")); }
};

} // namespace

ServiceDialog::ServiceDialog(flows::ServiceChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_choice(choice)
    , m_address(new QLineEdit(this))
    , m_tokenFile(new QLineEdit(this))
    , m_problem(new QLabel(this))
{
    setWindowTitle(tr("生成服务"));
    setObjectName(QStringLiteral("serviceDialog"));
    m_address->setObjectName(QStringLiteral("serviceAddress"));
    m_tokenFile->setObjectName(QStringLiteral("serviceTokenFile"));
    m_address->setPlaceholderText(flows::ServiceChoice::builtInAddress());
    // The built-in service appears as an empty field over its placeholder, so pressing OK without
    // edits passes an empty address on again.
    m_address->setText(choice.isBuiltIn() ? QString() : choice.address());
    m_tokenFile->setText(QDir::toNativeSeparators(choice.tokenFile()));
    m_address->setMinimumWidth(360);

    auto* form = new QFormLayout;
    auto* addressLabel = new QLabel(tr("服务地址:"), this);
    addressLabel->setBuddy(m_address);
    form->addRow(addressLabel, m_address);
    auto* addressHint = new QLabel(tr("留空即使用内置服务。"), this);
    form->addRow(QString(), addressHint);
    auto* tokenLabel = new QLabel(tr("令牌文件（可选）:"), this);
    tokenLabel->setBuddy(m_tokenFile);
    form->addRow(tokenLabel, m_tokenFile);
    auto* tokenHint = new QLabel(tr("服务要求令牌时，填写保存令牌的文件；令牌本身不会被保存。"), this);
    tokenHint->setWordWrap(true);
    form->addRow(QString(), tokenHint);
    // Drops the label's final colon, so "服务地址:" is announced as "服务地址". A translation has to end
    // in a single such character too, or it loses a letter.
    m_address->setAccessibleName(addressLabel->text().chopped(1));
    m_tokenFile->setAccessibleName(tokenLabel->text().chopped(1));

    m_problem->setObjectName(QStringLiteral("serviceProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: %1;").arg(kDangerColour));
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // The reset role neither accepts nor rejects: the click only empties the fields, and the
    // choice changes once OK is pressed.
    QPushButton* builtIn = buttons->addButton(tr("恢复内置服务"), QDialogButtonBox::ResetRole);
    builtIn->setObjectName(QStringLiteral("serviceBuiltIn"));
    connect(builtIn, &QPushButton::clicked, this, [this] {
        m_address->clear();
        m_tokenFile->clear();
        m_problem->hide();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &ServiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ServiceDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

QAction* ServiceDialog::makeMenuAction(flows::ServiceChoice& choice, QWidget* window)
{
    return new ServiceMenuAction(choice, window);
}

void ServiceDialog::accept()
{
    const QString address = m_address->text().trimmed();
    // An empty address stands for the built-in service and skips the check.
    if (!address.isEmpty()) {
        if (const auto valid = host::serviceAddressOf(address); !valid) {
            showProblem(wordsOf(valid.error()));
            m_address->setFocus();
            return;
        }
    }
    // A relative path is resolved against the working directory of this moment: in /work,
    // "keys/t.txt" becomes /work/keys/t.txt. A blank field stays empty, meaning no token file.
    const QString tokenFile = m_tokenFile->text().trimmed().isEmpty()
        ? QString()
        : QFileInfo(QDir::fromNativeSeparators(m_tokenFile->text().trimmed())).absoluteFilePath();
    if (!tokenFile.isEmpty() && !QFileInfo(tokenFile).isReadable()) {
        showProblem(tr("无法读取令牌文件 %1").arg(QDir::toNativeSeparators(tokenFile)));
        m_tokenFile->setFocus();
        return;
    }
    if (const auto chosen = m_choice.choose(address, tokenFile); !chosen) {
        // Kept for this run all the same; the next start uses the old choice.
        qCWarning(lcUi).noquote() << "the service choice could not be stored:" << QString::fromStdString(chosen.error());
        showProblem(tr("设置无法保存，仅本次运行有效"));
        return;
    }
    QDialog::accept();
}

void ServiceDialog::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->show();
}

} // namespace zr::ui
