// StoreSettingsPage: the back office's editor of the company's server settings and its list
// of branches. It builds one editor per setting the server describes (by the setting's type),
// groups them by the part of their key before the first ".", keeps settings locked that the
// server or the user's rights forbid to change, and sends back only what was changed.
#pragma once

#include "core/session/app_session.h"
#include "data/models/platform/branch.h"
#include "data/models/platform/settings_bundle.h"
#include "features/settings/server_settings_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {


class StoreSettingsPage : public ServerSettingsPage {
    Q_OBJECT
public:
    StoreSettingsPage(std::shared_ptr<PlatformApi> api, std::optional<AppSession> session,
                        QWidget *parent = nullptr);
    ~StoreSettingsPage() override;

    const std::vector<rest::Branch> &branches() const { return _branches; }
    Json changes() const override;

    QCoro::Task<void> load() override;
    // Opens the branch dialog for the branch (none: a new one) and saves what it gives.
    QCoro::Task<void> editBranch(std::optional<rest::Branch> branch);
    QCoro::Task<void> makeDefault(rest::Branch branch);

protected:
    QWidget *loadedBody() override;

private:
    bool _locked(const rest::SettingSchema &setting) const;
    QWidget *_field(const rest::SettingSchema &setting, bool canUpdate);
    QWidget *_branchesCard();

    std::vector<rest::Branch> _branches;
};

}  // namespace kelu
