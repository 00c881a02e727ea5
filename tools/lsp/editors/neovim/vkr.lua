-- SPDX-License-Identifier: GPL-2.0-or-later
-- vkr-lsp in Neovim (0.7 and later). A script file (.txt) or a table file
-- (.gmt) that lies in a scenario folder (one holding title.gmt) gets the
-- file type "vkr" and the language server, one server per scenario folder;
-- files in Windows-1251 are read and written as such.
--
--   require('vkr').setup()                        -- vkr-lsp found on PATH
--   require('vkr').setup({ cmd = { '/path/to/vkr-lsp' } })

local M = {}
local clients = {}  -- by scenario folder

-- The nearest folder at or above `dir` that holds a title file, any case.
local function scenario_folder(dir)
  while dir and dir ~= '' do
    local ok, names = pcall(vim.fn.readdir, dir)
    if ok then
      for _, name in ipairs(names) do
        if name:lower() == 'title.gmt' then return dir end
      end
    end
    local parent = vim.fn.fnamemodify(dir, ':h')
    if parent == dir then return nil end
    dir = parent
  end
  return nil
end

function M.setup(options)
  options = options or {}
  local cmd = options.cmd or { 'vkr-lsp' }
  -- Scenario files are Windows-1251 or UTF-8.
  vim.opt.fileencodings = 'ucs-bom,utf-8,cp1251'
  vim.api.nvim_create_autocmd({ 'BufReadPost', 'BufNewFile' }, {
    pattern = { '*.txt', '*.TXT', '*.gmt', '*.GMT' },
    callback = function(args)
      local file = vim.api.nvim_buf_get_name(args.buf)
      local folder = scenario_folder(vim.fn.fnamemodify(file, ':p:h'))
      if not folder then return end
      vim.bo[args.buf].filetype = 'vkr'
      if not clients[folder] then
        clients[folder] = vim.lsp.start_client({ name = 'vkr-lsp', cmd = cmd, root_dir = folder })
      end
      vim.lsp.buf_attach_client(args.buf, clients[folder])
      local map = function(keys, action)
        vim.keymap.set('n', keys, action, { buffer = args.buf })
      end
      map('gd', vim.lsp.buf.definition)
      map('gr', vim.lsp.buf.references)
      map('K', vim.lsp.buf.hover)
      map('<C-k>', vim.lsp.buf.signature_help)
    end,
  })
end

return M
