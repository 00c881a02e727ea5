// SPDX-License-Identifier: GPL-2.0-or-later
// Starts vkr-lsp for the scenario files of the workspace.
'use strict';
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('vkr').get('server.path', 'vkr-lsp');
  client = new LanguageClient('vkr-lsp', 'VKR scenarios', { command, args: [] }, {
    documentSelector: [{ scheme: 'file', language: 'vkr' }],
  });
  context.subscriptions.push({ dispose: () => client.stop() });
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
