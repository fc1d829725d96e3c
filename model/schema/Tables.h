// Every attribute of every entity type, once, in id order:
//
//   ROW(entity type, kind, id, name, Name [, type])
//
// The kinds are explained in Attribute.h. The last column gives the type of a Derived attribute,
// and for a child the constructor argument that is not its key. All other types are taken from the
// entity's own members.
#pragma once

// clang-format off
#define AAA_ACCOUNT_ATTRIBUTES(ROW, X)                                             \
  ROW(X, Label,    258, userName,     UserName)                                    \
  ROW(X, Argument, 259, id,           Id)                                          \
  ROW(X, Text,     260, authenMethod, AuthenMethod)

#define AAA_SESSION_PROPERTY_ATTRIBUTES(ROW, X)                                    \
  ROW(X, TextMap, 258, attr, Attr)

#define AAA_SESSION_ATTRIBUTES(ROW, X)                                             \
  ROW(X, Argument,  258, id,             Id)                                       \
  ROW(X, Reference, 259, account,        Account)                                  \
  ROW(X, Scalar,    260, startTimeInUtc, StartTimeInUtc)                           \
  ROW(X, Scalar,    261, startTime,      StartTime)                                \
  ROW(X, Derived,   262, timeLimit,      TimeLimit,      double)                   \
  ROW(X, Derived,   263, idleTimeout,    IdleTimeout,    double)                   \
  ROW(X, Derived,   264, privilegeLevel, PrivilegeLevel, std::uint8_t)             \
  ROW(X, Scalar,    265, state,          State)                                    \
  ROW(X, Text,      266, authenMethod,   AuthenMethod)                             \
  ROW(X, Scalar,    267, sessionPid,     SessionPid)                               \
  ROW(X, Text,      268, service,        Service)                                  \
  ROW(X, Text,      269, tty,            Tty)                                      \
  ROW(X, Text,      270, remoteHost,     RemoteHost)                               \
  ROW(X, Text,      271, remoteUser,     RemoteUser)                               \
  ROW(X, Children,  272, property,       Property)                                 \
  ROW(X, Scalar,    273, execAcctTaskId, ExecAcctTaskId)

#define AAA_AUTHEN_METHOD_LIST_ATTRIBUTES(ROW, X)                                  \
  ROW(X, Label, 258, label,  Label)                                                \
  ROW(X, Map,   259, method, Method)

#define AAA_AUTHZ_METHOD_LIST_ATTRIBUTES(ROW, X)                                   \
  ROW(X, Map, 258, method, Method)

#define AAA_ACCT_METHOD_LIST_ATTRIBUTES(ROW, X)                                    \
  ROW(X, Label,  258, label,               Label)                                  \
  ROW(X, Scalar, 259, defaultAction,       DefaultAction)                          \
  ROW(X, Map,    260, defaultMethod,       DefaultMethod)                          \
  ROW(X, Scalar, 261, consoleUseOwnMethod, ConsoleUseOwnMethod)                    \
  ROW(X, Scalar, 262, consoleAction,       ConsoleAction)                          \
  ROW(X, Map,    263, consoleMethod,       ConsoleMethod)

#define AAA_HOST_GROUP_ATTRIBUTES(ROW, X)                                          \
  ROW(X, Hidden, 258, memberMetadata, MemberMetadata)                              \
  ROW(X, Queue,  259, member,         Member)                                      \
  ROW(X, Scalar, 260, groupType,      GroupType)

#define AAA_COUNTER_CONFIG_ATTRIBUTES(ROW, X)                                      \
  ROW(X, Scalar, 258, clearCounterRequestTime, ClearCounterRequestTime)

#define AAA_CONFIG_ATTRIBUTES(ROW, X)                                                              \
  ROW(X, Constant, 258, userPromptDefault,                 UserPromptDefault)                      \
  ROW(X, Text,     259, userPromptConfigured,              UserPromptConfigured)                   \
  ROW(X, Derived,  260, userPrompt,                        UserPrompt,              Vyx::String8)  \
  ROW(X, Constant, 261, passwordPromptDefault,             PasswordPromptDefault)                  \
  ROW(X, Text,     262, passwordPromptConfigured,          PasswordPromptConfigured)               \
  ROW(X, Derived,  263, passwordPrompt,                    PasswordPrompt,          Vyx::String8)  \
  ROW(X, Scalar,   264, loggingOnSuccess,                  LoggingOnSuccess)                       \
  ROW(X, Scalar,   265, loggingOnFailure,                  LoggingOnFailure)                       \
  ROW(X, Child,    266, defaultLoginMethodList,            DefaultLoginMethodList,  Vyx::Name)     \
  ROW(X, Children, 267, loginMethodList,                   LoginMethodList)                        \
  ROW(X, Child,    268, defaultEnableMethodList,           DefaultEnableMethodList, Vyx::Name)     \
  ROW(X, Child,    269, defaultDot1xMethodList,            DefaultDot1xMethodList,  Vyx::Name)     \
  ROW(X, Children, 270, authzMethod,                       AuthzMethod)                            \
  ROW(X, Scalar,   271, suppressConfigCommandAuthz,        SuppressConfigCommandAuthz)             \
  ROW(X, Constant, 272, suppressConfigCommandAuthzDefault, SuppressConfigCommandAuthzDefault)      \
  ROW(X, Children, 273, acctMethod,                        AcctMethod)                             \
  ROW(X, Text,     274, shell,                             Shell)                                  \
  ROW(X, Constant, 275, shellDefault,                      ShellDefault)                           \
  ROW(X, Children, 276, hostgroup,                         Hostgroup)                              \
  ROW(X, Scalar,   277, consoleAuthz,                      ConsoleAuthz)                           \
  ROW(X, Constant, 278, consoleAuthzDefault,               ConsoleAuthzDefault)                    \
  ROW(X, Constant, 279, dscpValueDefault,                  DscpValueDefault)                       \
  ROW(X, Scalar,   280, dscpValue,                         DscpValue)

#define AAA_COUNTERS_ATTRIBUTES(ROW, X)                                            \
  ROW(X, Scalar, 258, authnSuccess,           AuthnSuccess)                        \
  ROW(X, Scalar, 259, authnFail,              AuthnFail)                           \
  ROW(X, Scalar, 260, authnUnavailable,       AuthnUnavailable)                    \
  ROW(X, Scalar, 261, authzAllowed,           AuthzAllowed)                        \
  ROW(X, Scalar, 262, authzDenied,            AuthzDenied)                         \
  ROW(X, Scalar, 263, authzUnavailable,       AuthzUnavailable)                    \
  ROW(X, Scalar, 264, acctSuccess,            AcctSuccess)                         \
  ROW(X, Scalar, 265, acctError,              AcctError)                           \
  ROW(X, Scalar, 266, numPendingAcctRequests, NumPendingAcctRequests)              \
  ROW(X, Scalar, 267, lastClearTime,          LastClearTime)

#define AAA_STATUS_ATTRIBUTES(ROW, X)                                              \
  ROW(X, Children,  258, account,                   Account, Aaa::UserId)          \
  ROW(X, SelfIndex, 259, userid,                    Userid)                        \
  ROW(X, Scalar,    260, nextSessionId,             NextSessionId)                 \
  ROW(X, Children,  261, session,                   Session)                       \
  ROW(X, Index,     262, pidToSession,              PidToSession)                  \
  ROW(X, Child,     263, counters,                  Counters)                      \
  ROW(X, Scalar,    264, reloadStatusAcctGenerated, ReloadStatusAcctGenerated)

#define AAA_PLUGIN_COUNTER_CONFIG_ATTRIBUTES(ROW, X)                               \
  ROW(X, Scalar, 258, clearCounterRequestTime, ClearCounterRequestTime)

#define AAA_PLUGIN_CONFIG_ATTRIBUTES(ROW, X)                                       \
  ROW(X, Text,     258, key,            Key)                                       \
  ROW(X, Map,      259, srcIntfName,    SrcIntfName)                               \
  ROW(X, Scalar,   260, timeout,        Timeout)                                   \
  ROW(X, Constant, 261, defaultTimeout, DefaultTimeout)

#define AAA_PLUGIN_HOST_ATTRIBUTES(ROW, X)                                         \
  ROW(X, Argument,   258, spec,       Spec)                                        \
  ROW(X, Scalar,     259, index,      Index)                                       \
  ROW(X, Projection, 260, hostname,   Hostname)                                    \
  ROW(X, Projection, 261, port,       Port)                                        \
  ROW(X, Projection, 262, vrf,        Vrf)                                         \
  ROW(X, Projection, 263, acctPort,   AcctPort)                                    \
  ROW(X, Text,       264, key,        Key)                                         \
  ROW(X, Scalar,     265, useKey,     UseKey)                                      \
  ROW(X, Scalar,     266, timeout,    Timeout)                                     \
  ROW(X, Scalar,     267, useTimeout, UseTimeout)

// Every entity type: ENTITY(namespace, class, table).
#define AAA_ENTITIES(ENTITY)                                                       \
  ENTITY(Aaa,       Account,          AAA_ACCOUNT_ATTRIBUTES)                      \
  ENTITY(Aaa,       SessionProperty,  AAA_SESSION_PROPERTY_ATTRIBUTES)             \
  ENTITY(Aaa,       Session,          AAA_SESSION_ATTRIBUTES)                      \
  ENTITY(Aaa,       AuthenMethodList, AAA_AUTHEN_METHOD_LIST_ATTRIBUTES)           \
  ENTITY(Aaa,       AuthzMethodList,  AAA_AUTHZ_METHOD_LIST_ATTRIBUTES)            \
  ENTITY(Aaa,       AcctMethodList,   AAA_ACCT_METHOD_LIST_ATTRIBUTES)             \
  ENTITY(Aaa,       HostGroup,        AAA_HOST_GROUP_ATTRIBUTES)                   \
  ENTITY(Aaa,       CounterConfig,    AAA_COUNTER_CONFIG_ATTRIBUTES)               \
  ENTITY(Aaa,       Config,           AAA_CONFIG_ATTRIBUTES)                       \
  ENTITY(Aaa,       Counters,         AAA_COUNTERS_ATTRIBUTES)                     \
  ENTITY(Aaa,       Status,           AAA_STATUS_ATTRIBUTES)                       \
  ENTITY(AaaPlugin, CounterConfig,    AAA_PLUGIN_COUNTER_CONFIG_ATTRIBUTES)        \
  ENTITY(AaaPlugin, Config,           AAA_PLUGIN_CONFIG_ATTRIBUTES)                \
  ENTITY(AaaPlugin, Host,             AAA_PLUGIN_HOST_ATTRIBUTES)
// clang-format on
