#pragma once

#include <QString>

// The user running the program (the open lock names them).
class UserInfo
{
public:
    // In this order: the override, KALVENTO_USER_FULL_NAME from the environment, the passwd
    // entry's full name, the login name.
    static QString fullUserName();
    // The login name.
    static QString userName();
    // Tests play "another user on this computer" with it; a null text removes the override.
    static void setFullUserNameOverride(const QString &name);

    // The full name of a passwd GECOS field: the text before the first comma, without the
    // spaces around it; `loginName` when that is empty.
    static QString fullNameFromGecos(const QString &gecos, const QString &loginName);
};
