-- Results for the export tests, on top of the seed content.
-- Mari Maasikas has every personal value (born in July, measured in March of
-- the year she turns 33: aged 32) and a description holding the separator, a
-- quote and a line break. Jaan Tamm has no personal data at all. The other
-- results must never be exported: a deleted series, object, pattern and
-- subject, and a subject whose gender code has no word.
-- Times sit on the edges of the workbook's period and week columns:
-- 1 January 2023 is a Sunday.
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg, kustutatud) values
    (300, 'Mari', 'Maasikas', 2, '49007150000', '1990-07-15 00:00:00', NULL),
    (301, 'Jaan', 'Tamm', 0, NULL, NULL, NULL),
    (302, 'Gone', 'Aabits', 1, '1', '1980-01-01 00:00:00', '2026-01-01 10:00:00'),
    (303, 'Odd', 'Aabits', 7, '2', '1980-01-01 00:00:00', NULL);
insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus, BMI, kirjeldus,
    dominantside) values
    (310, 300, 60, 170, 20.76, 'Knee; left "sore"' || char(13, 10) || 'second line', 1),
    (311, 301, NULL, 0, NULL, NULL, NULL),
    (312, 302, 80, 180, 24.7, NULL, 2),
    (313, 303, 80, 180, 24.7, NULL, 2);
insert into lihas (lihas_id, lihasgrupp, nimetus, esialgne, materjaligrupp, kustutatud) values
    (400, 1, 'Gone muscle', 0, 1, '2026-01-02 10:00:00');
insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) values
    (401, 400, 1, 0, 0, 0);
insert into pattern (pattern_id, nimetus, kordsus, kustutatud) values
    (330, 'Calf', 0, NULL),
    (331, 'Gone pattern', 0, '2026-01-03 10:00:00');
insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, graafikuga,
    interval) values
    (340, 541, 330, 0, 1, 800),
    (341, 401, 330, 1, 0, 800),
    (342, 542, 331, 0, 0, 800);
insert into myomeeter (myomeeter_id, regnr) values (345, 'SN0042');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, operaator) values
    (350, 'Lab', 345, 'Tartu', 'Olga');
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) values
    (360, 350, 330, 1), (361, 350, 331, 2);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    values (370, 350, 310, 1), (371, 350, 311, 2), (372, 350, 312, 3), (373, 350, 313, 4);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    kustutatud) values
    (380, 360, 370, NULL), (381, 360, 371, NULL), (382, 360, 370, '2026-01-04 10:00:00'),
    (383, 360, 372, NULL), (384, 360, 373, NULL), (385, 361, 370, NULL);
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, kordsus,
    dekrement, sagedus, jaikus, roomavus, loogastus, taptime, kehtiv) values
    (500, 380, 340, '2023-03-10 11:59:59', 300, 1, 1.005, 15.05, 300.5, 1.1, 20.25, 15, 1),
    (501, 380, 340, '2023-03-10 12:00:00', 300, 2, 9.0, 99.0, 999, 9.9, 99, 15, 0),
    (502, 380, 340, '2023-01-01 18:00:01', 300, 3, 2.0, 16.0, 301, 1.3, 22, 15, 1),
    (503, 381, 340, '2023-01-02 18:00:00', 300, 1, 1.5, 14.0, 280, 1.0, 19, 15, 1),
    (504, 380, 341, '2023-03-10 10:00:00', 300, 1, 1, 1, 1, 1, 1, 15, 1),
    (505, 382, 340, '2023-03-10 10:00:00', 300, 1, 1, 1, 1, 1, 1, 15, 1),
    (506, 383, 340, '2023-03-10 10:00:00', 300, 1, 1, 1, 1, 1, 1, 15, 1),
    (507, 384, 340, '2023-03-10 10:00:00', 300, 1, 1, 1, 1, 1, 1, 15, 1),
    (508, 385, 342, '2023-03-10 10:00:00', 300, 1, 1, 1, 1, 1, 1, 15, 1);
