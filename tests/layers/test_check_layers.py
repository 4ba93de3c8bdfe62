#!/usr/bin/env python3
"""The include check on small source trees, one per kind of include."""

import os
import tempfile
import unittest

import check_layers

# Files every tree holds, so the includes below name files that exist.
HEADERS = [
    "platform/core/Errors.h",
    "platform/db/Query.h",
    "platform/db/sqlite/SqliteConnection.h",
    "platform/ui/MessageService.h",
    "platform/widgets/DBEdit.h",
    "suite/SuiteDatabase.h",
    "module/core/DataRoutines.h",
    "framework/TF_Listagem.h",
    "lookup/TF_PesquisaGlobal.h",
    "company/TF_Empresa.h",
    "module/error/TF_Erro.h",
    "module/entry/ModuleLifecycle.h",
    "tests/suite/SuiteSqlHelpers.h",
]


class CheckLayersTest(unittest.TestCase):
    def faults(self, path, text):
        with tempfile.TemporaryDirectory() as root:
            for name in HEADERS + [path]:
                full = os.path.join(root, name)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as source:
                    source.write(text if name == path else "#pragma once\n")
            return check_layers.check(root)

    def test_includes_the_layers_allow(self):
        cases = [
            ("platform/db/Query.cpp", '#include "platform/db/Query.h"'),
            ("platform/db/Field.cpp", '#include "platform/core/Errors.h"'),
            ("platform/widgets/DBEdit.cpp", '#include "platform/core/Errors.h"'),
            ("suite/PkgTavro.cpp", '#include "platform/db/sqlite/SqliteConnection.h"'),
            ("framework/TF_Listagem.cpp", '#include "module/core/DataRoutines.h"'),
            ("framework/ListingColumns.cpp", '#include "platform/widgets/DBEdit.h"'),
            ("module/error/TF_Erro.cpp", '#include "framework/TF_Listagem.h"'),
            ("module/entry/ModuleLifecycle.cpp", '#include "company/TF_Empresa.h"'),
            ("module/entry/Exports.cpp", '#include "module/core/DataRoutines.h"'),
            ("module/entry/ModuleLifecycle.cpp", '#include "suite/SuiteDatabase.h"'),
            ("host/main.cpp", '#include "suite/SuiteDatabase.h"'),
            ("tests/module/tst_erro.cpp", '#include "module/error/TF_Erro.h"'),
            ("tests/company/tst_x.cpp", '#include "tests/suite/SuiteSqlHelpers.h"'),
            ("module/error/TF_Erro.cpp", '#include "ui_TF_Erro.h"'),
            ("tests/suite/tst_x.cpp", '#include "tst_x.moc"'),
            ("module/core/Globals.cpp", "#include <QString>"),
        ]
        for path, line in cases:
            with self.subTest(path=path, line=line):
                self.assertEqual(self.faults(path, line + "\n"), [])

    def test_includes_against_the_layers(self):
        cases = [
            ("platform/db/Query.cpp", '#include "platform/ui/MessageService.h"',
             "platform/db may not include platform/ui"),
            ("platform/core/Settings.cpp", '#include "platform/db/Query.h"',
             "platform/core may not include platform/db"),
            ("suite/SuiteDatabase.cpp", '#include "module/core/DataRoutines.h"',
             "suite may not include module/core"),
            ("suite/Catalogue.cpp", '#include "company/TF_Empresa.h"',
             "suite may not include company"),
            ("extlib/sendmail/MailKey.cpp", '#include "platform/db/Query.h"',
             "extlib/sendmail may not include platform/db"),
            ("framework/TF_Listagem.cpp", '#include "module/error/TF_Erro.h"',
             "framework may not include module/error"),
            ("framework/TF_Listagem.cpp", '#include "lookup/TF_PesquisaGlobal.h"',
             "framework may not include lookup"),
            ("module/core/DataRoutines.cpp", '#include "framework/TF_Listagem.h"',
             "module/core may not include framework"),
            ("module/error/TF_Erro.cpp", '#include "company/TF_Empresa.h"',
             "module/error may not include company"),
            ("company/TF_Empresa.cpp", '#include "module/entry/ModuleLifecycle.h"',
             "company may not include module/entry"),
            ("host/main.cpp", '#include "module/core/DataRoutines.h"',
             "host may not include module/core"),
            # The core gets its default database from the entry points, never from the suite.
            ("module/core/TDataModule_Library.cpp", '#include "suite/SuiteDatabase.h"',
             "module/core may not include suite"),
            ("company/TF_Empresa.cpp", '#include "suite/SuiteDatabase.h"',
             "company may not include suite"),
            # The engine is not inherited: the module reaches the suite, never SQLite.
            ("module/core/DataRoutines.cpp", '#include "platform/db/sqlite/SqliteConnection.h"',
             "module/core may not include platform/db/sqlite"),
            ("module/entry/Exports.cpp", '#include "platform/db/sqlite/SqliteConnection.h"',
             "module/entry may not include platform/db/sqlite"),
            ("platform/db/Database.cpp", '#include "platform/db/sqlite/SqliteConnection.h"',
             "platform/db may not include platform/db/sqlite"),
        ]
        for path, line, fault in cases:
            with self.subTest(path=path, line=line):
                found = self.faults(path, "// first line\n" + line + "\n")
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(path + ":2: "), found[0])
                self.assertIn(fault, found[0])

    def test_includes_not_written_from_the_root(self):
        cases = [
            ("platform/db/Query.cpp", '#include "Query.h"'),
            ("platform/db/sqlite/SqliteConnection.cpp", '#include "../Query.h"'),
            ("framework/TF_Listagem.cpp", '#include "TF_Listagem.h"'),
            ("module/core/DataRoutines.cpp", '#include "module/core/NoSuchFile.h"'),
        ]
        for path, line in cases:
            with self.subTest(path=path, line=line):
                found = self.faults(path, line + "\n")
                self.assertEqual(len(found), 1, found)
                self.assertIn(path + ":1: ", found[0])
                self.assertIn("not a path from the source root", found[0])

    def test_project_header_in_angle_brackets(self):
        found = self.faults("host/main.cpp", "#include <suite/SuiteDatabase.h>\n")
        self.assertEqual(len(found), 1, found)
        self.assertIn("host/main.cpp:1: ", found[0])

    def test_file_outside_every_layer(self):
        # module/ is three layers; a source loose at its root belongs to none of them.
        for path in ["platform/newlayer/Thing.cpp", "module/Loose.cpp"]:
            with self.subTest(path=path):
                found = self.faults(path, "\n")
                self.assertEqual(len(found), 1, found)
                self.assertIn(path, found[0])
                self.assertIn("no layer", found[0])

    def test_the_table_is_sound(self):
        self.assertEqual(check_layers.check_table(), [])


if __name__ == "__main__":
    unittest.main()
