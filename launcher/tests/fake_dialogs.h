// Answers the main window's dialogs from scripted replies and records them.
#pragma once

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include "launcher/launcher_dialogs.h"

struct FakeDialogs : LauncherDialogs {
  QString fileReply;
  QStringList folderReplies;  // taken in order; empty when exhausted
  QStringList captions;
  QStringList startFolders;
  QList<bool> startFolderExisted;  // per folder dialog: its start folder was there when it opened
  QStringList warnings;            // "title|text"
  QStringList openedFolders;

  QString openFileName(QWidget*, const QString& caption, const QString& folder,
                       const QString& filter) override {
    captions << caption;
    startFolders << folder;
    lastFilter = filter;
    return fileReply;
  }
  QString existingDirectory(QWidget*, const QString& caption, const QString& folder) override {
    captions << caption;
    startFolders << folder;
    startFolderExisted << QFileInfo(folder).isDir();
    return folderReplies.isEmpty() ? QString() : folderReplies.takeFirst();
  }
  void warning(QWidget*, const QString& title, const QString& text) override {
    warnings << title + "|" + text;
  }
  void openLocalFolder(const QString& folder) override { openedFolders << folder; }
  QString lastFilter;
};
