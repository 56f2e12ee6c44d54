# Textos de las pantallas de Quorix Mail Repair, español.
# Los mismos ids, en el mismo orden y con las mismas variables que el
# catálogo de referencia pt-BR.

## Común

voltar = Atrás
so-leitura = Solo lectura
passo = Paso { $n } de 4
passo-nome = Paso { $n } de 4 · { $nome }
pasta-reparados = Reparados

## Barra de título

tb-original = Original protegido
tb-tema = Cambiar entre tema claro y oscuro
tb-idioma = Idioma
tb-minimizar = Minimizar
tb-maximizar = Maximizar o restaurar
tb-fechar = Cerrar

## Veredicto

estado-integro-chip = Íntegro
estado-integro-titulo = El buzón está íntegro
estado-reparavel-chip = Reparable
estado-reparavel-titulo = Se pueden guardar todos los mensajes
estado-parcial-chip = Recuperación parcial
estado-parcial-titulo = Se puede guardar el buzón, con algunos mensajes incompletos
estado-sem-conteudo-chip = Sin mensajes
estado-sem-conteudo-titulo = No encontramos mensajes en este archivo

## Pasos (barra lateral)

trilho-titulo = Pasos
tela-caixa = Buzón
tela-diagnostico = Diagnóstico
tela-salvar = Guardar
tela-relatorio = Informe
trilho-lendo = Leyendo el buzón…
trilho-nao-leu = No se pudo leer
trilho-andamento = Guardando…
trilho-concluido = Guardado
trilho-falhou = No se guardó
trilho-escolha = Elija el formato
trilho-original-dica = El archivo original solo se lee, nunca se modifica.
trilho-original = Original
trilho-nunca-alterado = Nunca se modifica
modo = Modo
modo-guiado = Guiado
modo-tecnico = Técnico
sobre-versao = Versión { $versao }

## 1. Buzón

caixa-titulo = Elija el buzón de correo
caixa-lead = Abra el archivo PST, OST o MBOX que da problemas. Lo examinaremos sin cambiar nada en él.
caixa-arraste = Arrastre aquí el archivo del buzón
caixa-arraste-outra = Arrastre otro archivo para cambiarlo
caixa-formatos = PST, OST o MBOX, de cualquier tamaño
caixa-escolher = Elegir archivo
caixa-tipo-ost = Buzón sin conexión de Outlook (OST)
caixa-tipo-pst = Archivo de datos de Outlook (PST)
caixa-tipo-mbox = Buzón MBOX
caixa-tirar = Quitar { $nome }
promessa-intacto = El original queda intacto
promessa-intacto-texto = El archivo solo se lee; el resultado va a una carpeta nueva.
promessa-previa = Véalo antes de guardar
promessa-previa-texto = Recorra las carpetas y lea los mensajes recuperados.
promessa-local = Todo en su equipo
promessa-local-texto = No se envía nada por Internet.
caixa-onde = Outlook suele guardar los buzones en Documentos › Archivos de Outlook, o en AppData › Local › Microsoft › Outlook.
caixa-pronta = Archivo elegido. El original no se modificará.
caixa-escolha = Elija un archivo para empezar.
caixa-examinar = Examinar el buzón

## 2. Diagnóstico

diag-examinando = Examinando el buzón…
diag-nao-leu = No se pudo leer este buzón
diag-lead = Revisamos cada mensaje y cada carpeta. En este paso no se graba nada.
diag-trocar = Cambiar de archivo
diag-nada-gravado = Hasta ahora no se ha grabado nada.
diag-salvar-converter = Guardar o convertir
diag-escolher = Elegir cómo guardar
diag-conferindo = Revisando { $feitos } de { $total ->
    [one] { $total } mensaje
   *[other] { $total } mensajes
}
diag-indices = Leyendo los índices del archivo…
diag-varrendo = Leyendo los mensajes del buzón…
diag-demora = Los buzones grandes pueden tardar unos minutos.
diag-pastas = Carpetas
diag-pastas-h = con mensajes
diag-mensagens = Mensajes
diag-mensagens-h = encontrados en el buzón
diag-incompletas = Incompletos
diag-incompletas-h = vuelven con partes que faltan
diag-ilegiveis = Ilegibles
diag-ilegiveis-h = ya no se pueden leer
diag-integra-dica = El buzón no necesita reparación, pero puede guardar una copia o convertirlo a otro formato.
resumo-sem-conteudo = No hay mensajes de correo que guardar en este archivo.
resumo-integro = { $n ->
    [one] { $n } mensaje en perfecto estado.
   *[other] { $n } mensajes en perfecto estado.
}
resumo-reparavel = { $n ->
    [one] { $n } mensaje encontrado, completo tras la reparación.
   *[other] { $n } mensajes encontrados, todos completos tras la reparación.
}
resumo-parcial = { $n ->
    [one] { $n } mensaje encontrado
   *[other] { $n } mensajes encontrados
}; { $ruins ->
    [one] { $ruins } vuelve incompleto o ya no se puede leer
   *[other] { $ruins } vuelven incompletos o ya no se pueden leer
}.

## Vista previa

previa-titulo = Vista previa
previa-dica = Vea lo que se guardará. Nada de esto cambia el archivo.
previa-pastas = Carpetas
previa-mensagens = Mensajes
previa-sem-remetente = (sin remitente)
previa-sem-assunto = (sin asunto)
previa-sem-nome = (sin nombre)
previa-sem-texto = (mensaje sin texto)
previa-mais = Mostrar más (quedan { $n })
previa-so-subpastas = Esta carpeta solo contiene subcarpetas.
previa-escolha = Elija un mensaje para leerlo.
previa-ilegivel = No se pudo leer este mensaje.
previa-de = De
previa-para = Para
previa-data = Fecha
previa-danificada = Este mensaje está dañado: pueden faltar algunas partes.

## 3. Guardar

fmt-pst = Archivo PST nuevo
fmt-pst-texto = Un PST Unicode nuevo, que Outlook abre directamente.
fmt-mbox = MBOX
fmt-mbox-texto = Un archivo por carpeta, para Thunderbird, Apple Mail y otros.
fmt-eml = Mensajes EML
fmt-eml-texto = Un archivo por mensaje, que abre cualquier programa de correo.
salvar-titulo = ¿Cómo quiere guardarlo?
salvar-lead = El resultado va a la carpeta { $pasta }, junto al original. No se sobrescribe nada.
salvar-formato = Formato
salvar-recomendado = Recomendado
salvar-mbox-pst = Un buzón MBOX no puede convertirse en PST: elija MBOX o EML.
dividir-titulo = Dividir el PST
dividir-dica = Los archivos más pequeños se abren más rápido en Outlook.
dividir = División
dividir-nao = Un solo archivo
dividir-ano = Uno por año
dividir-tamanho = Por tamaño
dividir-gb = Tamaño máximo de cada parte, en GB
dividir-minimo = Cada parte debe tener al menos 0,1 GB.
salvar-protegido = El original sigue protegido.
salvar-como = Guardar como { $formato }

## Guardando

tarefa-inicio = Comprobar el original
tarefa-gravacao = Grabar los mensajes
tarefa-fim = Comprobar y terminar
licao-inicio = Primero, una huella digital
licao-gravacao = Mensaje a mensaje
licao-fim = La comprobación final
licao-trabalhando = Trabajando
licao-preparando = Preparando
licao-abrindo = Abriendo el buzón para empezar a grabar.
licao-titulo = Mientras tanto
salvando-pronto = ¡Listo!
salvando-falhou = No se pudo guardar
salvando-como = Guardando como { $formato }
salvando-gravadas = { $n ->
    [one] { $n } mensaje grabado hasta ahora.
   *[other] { $n } mensajes grabados hasta ahora.
}
salvando-preparando = Preparando la grabación…
salvando-demora = Puede tardar unos minutos. No cierre la ventana.
salvando-ver = Ver informe

## Etapas del registro (modo técnico)

etapa-inicio = inicio
etapa-leitura = lectura
etapa-gravacao = grabación
etapa-fim = fin

## 4. Informe

rel-pronto = Buzón guardado
rel-pronto-texto = Están en la carpeta { $pasta }, junto al original.
rel-falhou = El buzón no se guardó
rel-falhou-texto = El original sigue como estaba. Vea el motivo abajo.
rel-salvas = Guardados
rel-salvas-h = mensajes grabados
rel-incompletas = Incompletos
rel-incompletas-h = grabados con partes que faltan
rel-original = Original
rel-intacto = Intacto
rel-atencao = Atención
rel-sha = comprobado con SHA-256
rel-relatorio = Informe
rel-salvo = guardado
rel-mostrar = Mostrar
rel-abrir = Abrir
rel-verificacao = Comprobación
rel-verificacao-ok = El original no cambió.
rel-verificacao-ver = El original cambió durante el trabajo: revise el archivo.
rel-versao = Versión
rel-outlook = Para abrirlo en Outlook: Archivo › Abrir y exportar › Abrir archivo de datos de Outlook, y elija el PST de la carpeta { $pasta }.
rel-outra = Reparar otro buzón
rel-abrir-pasta = Abrir la carpeta { $pasta }
rel-nao-abriu = No se pudo abrir { $caminho }.

## Ventana de archivos

dialogo-titulo = Elegir el buzón de correo
dialogo-caixas = Buzones de correo
dialogo-todos = Todos los archivos

## Datos de ejemplo (solo para ver la página fuera del programa)

amostra-caminho = C:\Users\ana\Documentos\Archivos de Outlook\ana.pst
amostra-tamanho = 2,4 GB
amostra-descricao = Archivo de datos de Outlook (PST Unicode)
amostra-achado = 3 mensajes tienen adjuntos que no se pudieron leer enteros.
amostra-raiz = Buzón de Ana
amostra-entrada = Bandeja de entrada
amostra-enviados = Elementos enviados
amostra-projetos = Proyectos
amostra-arquivo = Archivo
amostra-pessoa-1 = Beatriz López
amostra-pessoa-2 = Carlos García
amostra-pessoa-3 = Daniela Ruiz
amostra-assunto-1 = Propuesta revisada para el cliente
amostra-assunto-2 = Reunión del jueves
amostra-assunto-3 = Fotos del viaje
amostra-assunto-4 = Informe mensual de ventas
amostra-corpo = Hola, Ana:{"\u000A"}{"\u000A"}te envío la versión revisada de la propuesta. Cambié los plazos de la segunda fase y añadí el presupuesto de la formación.{"\u000A"}{"\u000A"}Un abrazo,{"\u000A"}Beatriz
amostra-anexo-1 = propuesta-v3.pdf
amostra-anexo-2 = presupuesto.xlsx
amostra-diario-inicio = Huella digital del original tomada.
amostra-diario-gravacao = Grabando los mensajes en la carpeta nueva.
amostra-diario-fim = El original se comprobó de nuevo: no cambió.
