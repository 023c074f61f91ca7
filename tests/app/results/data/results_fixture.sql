-- The results browser's fixture, on top of the seed content. Subject 1000 has
-- personal data and belongs to group 1200; subject 1001 has none. Protocol 1500
-- (2 March) holds a triple-scan series 1800 and a multi-scan series 1801 of
-- subject 1000 and series 1804 of subject 1001; protocol 1501 a week later holds
-- series 1802 and the deleted series 1803. Invalid taps carry values far from
-- the valid ones, so an average that takes them in shows it. Taps at midnight
-- sit on the date filter's bounds.
-- Objects and profiles are the seed's: 571 = object 30 left, relaxed, lying,
-- central; 601 = object 30 right, relaxed, lying, central; 3451 = object 67 left,
-- relaxed, lying, central.
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg, kustutatud) values
    (1000, 'Anna', 'Kask', 2, '49002010000', '1990-02-01 00:00:00', NULL),
    (1001, 'Subject 2', NULL, 0, NULL, NULL, NULL),
    (1002, 'Gone', 'Away', 1, NULL, NULL, '2026-01-01 00:00:00');
insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus,
    profesioon, dominantside) values
    (1100, 1000, '2026-01-01 09:00:00.000', 60, 170, 'Runner', 2),
    (1101, 1001, '2026-01-01 09:00:00.000', 0, 0, NULL, NULL),
    (1102, 1002, '2026-01-01 09:00:00.000', 80, 180, NULL, NULL);
insert into patsientidegrupp (patsientidegrupp_id, nimetus) values (1200, 'Team'), (1201, 'Empty');
insert into patsient_grupis (patsient_grupis_id, patsient, patsientidegrupp, indeks) values
    (1210, 1000, 1200, 1);
insert into pattern (pattern_id, nimetus, loodud, kordsus) values
    (1300, 'Triple back', '2026-01-01 08:00:00', 0),
    (1301, 'Multi leg', '2026-01-01 08:00:00', 5);
insert into patternidegrupp (patternidegrupp_id, nimetus) values (1310, 'Legs');
insert into pattern_grupis (pattern_grupis_id, pattern, patternidegrupp, indeks) values
    (1311, 1301, 1310, 1);
insert into profiil_patternis
    (profiil_patternis_id, profiil, pattern, indeks, graafikuga, taptime, delay, interval) values
    (1400, 571, 1300, 0, 1, 150, 700, 800),
    (1401, 601, 1300, 1, 0, 150, 700, 800),
    (1402, 3451, 1301, 0, 0, 200, 500, 1500);
insert into myomeeter (myomeeter_id, regnr) values (1550, 'SN0042');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, yles, operaator) values
    (1500, 'Week 1', 1550, 'Lab A', '2026-03-01 08:00:00', 'Olga'),
    (1501, 'Week 2', 1550, 'Lab B', '2026-03-08 08:00:00', 'Peeter');
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) values
    (1600, 1500, 1300, 1), (1601, 1500, 1301, 2), (1602, 1501, 1300, 1);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    values (1700, 1500, 1100, 1), (1701, 1501, 1100, 1), (1702, 1500, 1101, 2);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus, kirje_loodud, kustutatud) values
    (1800, 1600, 1700, '2026-03-02 10:00:00', '2026-03-02 18:00:00.000', NULL),
    (1801, 1601, 1700, '2026-03-02 11:00:00', '2026-03-02 18:00:00.000', NULL),
    (1802, 1602, 1701, '2026-03-09 09:00:00', '2026-03-10 18:00:00.000', NULL),
    (1803, 1602, 1701, '2026-03-09 12:00:00', '2026-03-10 18:00:00.000', '2026-03-11 08:00:00'),
    (1804, 1600, 1702, '2026-03-02 00:00:00', '2026-03-02 18:00:00.000', NULL);
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kordsus, dekrement,
    sagedus, jaikus, roomavus, loogastus, x, y, z, taptime, kehtiv) values
    (1900, 1800, 1400, '2026-03-02 10:00:01', 1, 1.00, 15.0, 300, 1.10, 20.0, -3, 4, 0, 15, 1),
    (1901, 1800, 1400, '2026-03-02 10:00:02', 2, 1.50, 17.0, 310, 1.20, 21.0, 3, 4, 0, 15, 1),
    (1902, 1800, 1400, '2026-03-02 10:00:03', 3, 9.00, 40.0, 900, 5.00, 90.0, 3, -4, 0, 15, 0),
    (1903, 1800, 1401, '2026-03-02 10:01:01', 1, 2.00, 20.0, 400, 1.00, 18.0, 0, -5, 0, 15, 1),
    (1904, 1800, 1401, '2026-03-02 10:01:02', 2, 2.00, 22.0, 420, 1.00, 18.0, 0, 0, 0, 15, 1),
    (1910, 1801, 1402, '2026-03-02 11:00:01', 1, 1.10, 10.0, 200, 0.90, 25.0, 0, -5, 0, 20, 1),
    (1911, 1801, 1402, '2026-03-02 11:00:02', 2, 1.20, 11.0, 210, 0.90, 25.0, 0, -5, 0, 20, 1),
    (1912, 1801, 1402, '2026-03-02 11:00:03', 3, 1.30, 12.0, 220, 0.90, 25.0, 0, -5, 0, 20, 1),
    (1920, 1802, 1400, '2026-03-09 09:00:01', 1, 1.25, 18.0, 305, 1.05, 20.0, 0, -5, 0, 15, 1),
    (1921, 1802, 1400, '2026-03-09 09:00:02', 2, 1.25, 18.5, 306, 1.05, 21.0, 0, -5, 0, 15, 1),
    (1922, 1802, 1400, '2026-03-10 00:00:00', 3, 7.00, 30.0, 700, 3.00, 70.0, 0, -5, 0, 15, 0),
    (1930, 1803, 1400, '2026-03-09 12:00:01', 1, 5.00, 99.0, 999, 9.00, 99.0, 0, -5, 0, 15, 1),
    (1940, 1804, 1400, '2026-03-02 00:00:00', 1, 1.00, 14.0, 280, 1.00, 19.0, 0, -5, 0, 15, 1);
insert into graafik (graafik_id, tulemus, nulltelg) values (1950, 1900, 0);
