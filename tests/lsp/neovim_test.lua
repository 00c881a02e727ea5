-- SPDX-License-Identifier: GPL-2.0-or-later
-- Headless Neovim with vkr-lsp, set up as the authors' guide sets it up: the
-- file's diagnostics once the server has published them, then the jump from
-- a line to its label with the editor's own "go to definition".
-- Environment: VKR_EDITORS (the folder of vkr.lua), VKR_LSP, VKR_FILE,
-- VKR_FROM (the line to jump from), VKR_OUT (where the findings go).
package.path = os.getenv('VKR_EDITORS') .. '/?.lua;' .. package.path
require('vkr').setup({ cmd = { os.getenv('VKR_LSP') } })

local out = {}
local function finish()
  vim.fn.writefile(out, os.getenv('VKR_OUT'))
  vim.cmd('qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('VKR_FILE')))
local buffer = vim.api.nvim_get_current_buf()
table.insert(out, 'filetype ' .. vim.bo.filetype .. ', encoding ' .. vim.bo.fileencoding)
if not vim.wait(20000, function() return #vim.diagnostic.get(buffer) > 0 end, 50) then
  table.insert(out, 'no diagnostics')
  return finish()
end
local found = vim.diagnostic.get(buffer)
table.sort(found, function(a, b) return a.lnum < b.lnum end)
for _, d in ipairs(found) do
  local kind = d.severity == vim.diagnostic.severity.ERROR and 'error' or 'warning'
  table.insert(out, string.format('%d %s', d.lnum + 1, kind))
end

local from = tonumber(os.getenv('VKR_FROM'))
vim.api.nvim_win_set_cursor(0, { from, 7 })
vim.lsp.buf.definition()
vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= from end, 50)
table.insert(out, 'jumped to ' .. vim.api.nvim_win_get_cursor(0)[1])
finish()
