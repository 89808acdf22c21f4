#pragma once

#include <QString>

namespace lobby {

// What the user typed into the new-account window.
struct NewAccountRequest {
  QString name, password, realName, location, website, email, message, avatar;
};

// A name and password typed into the login or the delete-account window.
struct Credentials {
  QString name, password;
};

// The account and login transactions read their request from the window it
// was typed in; each call creates that window on first use.
class RequestForms {
 public:
  virtual ~RequestForms() = default;
  virtual NewAccountRequest ReadNewAccountRequest() = 0;
  virtual Credentials ReadDeleteAccountRequest() = 0;
  virtual Credentials ReadLoginRequest() = 0;
  // The server has done the request: the boxes it was typed in are emptied,
  // and after a deletion the login window's name and password as well.
  virtual void ForgetNewAccountRequest() = 0;
  virtual void ForgetDeleteAccountRequest() = 0;
};

// The installed request forms.
RequestForms& Forms();

}  // namespace lobby
