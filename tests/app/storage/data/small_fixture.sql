-- A small database for the model and domain tests, on top of the seed content.
-- One subject is deleted; an object of our own, a pattern and a series too.
-- The live series 180 holds three measurements on two entries of pattern 130:
-- Longis Cap (object 30) right, relaxed, lying, central (profile 601, with a
-- graph) and the same at the superior place (profile 602). The first two rows
-- are stored out of time order on purpose.
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg, kustutatud) values
    (100, 'Mari', 'Maasikas', 2, '48001010000', '1980-01-01 00:00:00', NULL),
    (101, 'Jaan', 'Tamm', 1, NULL, NULL, '2026-01-02 10:00:00');
insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus) values
    (110, 100, '2026-01-01 09:00:00.000', 60, 170);
insert into lihas (lihas_id, lihasgrupp, nimetus, esialgne, materjaligrupp, kustutatud) values
    (120, 6, 'Own tendon', 0, 2, '2026-01-03 11:00:00');
insert into pattern (pattern_id, nimetus, loodud, kustutatud) values
    (130, 'Back', '2026-01-01 08:00:00', NULL),
    (131, 'Old pattern', '2025-12-01 08:00:00', '2026-01-04 12:00:00');
insert into profiil_patternis
    (profiil_patternis_id, profiil, pattern, indeks, graafikuga, taptime, delay, interval) values
    (140, 601, 130, 0, 1, 15, 700, 800),
    (141, 602, 130, 1, 0, 15, 700, 800);
insert into protokoll (protokoll_id, nimetus) values (150, 'Lab');
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) values
    (160, 150, 130, 1);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    values (170, 150, 110, 1);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus, kirje_loodud, kustutatud) values
    (180, 160, 170, '2026-01-05 10:00:00', '2026-01-06 09:00:00.000', NULL),
    (181, 160, 170, '2026-01-07 10:00:00', '2026-01-07 11:00:00.000', '2026-01-08 12:00:00');
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, kordsus,
    dekrement, sagedus, jaikus, roomavus, loogastus, x, y, z, taptime, kehtiv) values
    (190, 180, 140, '2026-01-05 10:00:02', 300, 1, 1.0, 15.0, 300, 1.1, 20, 0, -5, 0, 15, 1),
    (191, 180, 140, '2026-01-05 10:00:01', 310, 2, 3.0, 16.0, 310, 1.2, 21, -3, 4, 0, 15, 0),
    (192, 180, 141, '2026-01-05 10:00:03', 320, 1, 2.0, 17.0, 320, 1.3, 22, 1, 1, 1, 15, 2);
insert into graafik (graafik_id, tulemus, nulltelg) values (200, 190, 0);
